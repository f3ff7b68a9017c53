"""Text helpers. Lines are str holding one byte a character (latin-1), so any
byte can be written; they are joined with the chosen line ends."""

MIB = 1 << 20


def join_lines(lines, crlf=False, final_newline=True, mixed=None):
    """The bytes of `lines`: CR LF or LF line ends (`mixed`: a Random picking
    per line), the last line with or without its line end."""
    if mixed is not None:
        parts = []
        for i, line in enumerate(lines):
            parts.append(line)
            if i + 1 < len(lines) or final_newline:
                parts.append("\r\n" if mixed.random() < 0.5 else "\n")
        text = "".join(parts)
    else:
        end = "\r\n" if crlf else "\n"
        text = end.join(lines)
        if lines and final_newline:
            text += end
    return text.encode("latin-1")

