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


def wrap_numbers(head, tokens, continuation="\t\t ", width=96, end=";"):
    """Maya's wrapping: the first numbers on the statement's own line, then
    continuation lines of at most `width` characters; `end` glued to the last
    number."""
    out = []
    line = head
    first_on_line = True
    for token in tokens:
        if len(line) + len(token) + 1 > width:
            out.append(line)
            line = continuation
            first_on_line = True
        if not first_on_line:
            line += " "
        line += token
        first_on_line = False
    out.append(line + end)
    return out


def wrap_numbers_2011(head, tokens):
    """Maya 2011's wrapping: 8 numbers on the statement's line, then 12 a
    line after two tabs, every line ending in a blank; triples are cut
    between lines."""
    out = []
    chunks = [tokens[:8]] + [tokens[i:i + 12] for i in range(8, len(tokens), 12)]
    for i, chunk in enumerate(chunks):
        text = (head if i == 0 else "\t\t") + " ".join(chunk)
        out.append(text + (";" if i == len(chunks) - 1 else " "))
    return out
