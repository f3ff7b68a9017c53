"""Paths as the bytes the libraries hand to the C runtime, and back."""

import os
import sys
from typing import Optional

from .errors import PathArg


def encode(path: PathArg, platform: str = sys.platform) -> bytes:
    """A path as the bytes the platform's C runtime takes for a file name.

    POSIX: os.fsencode's bytes. Windows: the libraries call the C runtime's
    narrow file functions, which read a name in the system's ANSI code page
    (not UTF-8, which os.fsencode gives there), so a text path is encoded in
    that code page ("mbcs"); a path with a character the code page lacks
    cannot reach the file at all, and is refused here with that reason.
    """
    name = os.fspath(path)
    if isinstance(name, bytes):
        encoded = name
    elif platform == "win32":
        try:
            encoded = name.encode("mbcs", "strict")
        except UnicodeEncodeError:
            raise ValueError("the path %r holds characters that the system's code page cannot represent, "
                             "so the library cannot open it; rename it, or pass it as bytes in that code page"
                             % (name,)) from None
    else:
        encoded = os.fsencode(name)
    if b"\0" in encoded:
        # The library would see the path cut short at the NUL.
        raise ValueError("embedded null byte in path %r" % (path,))
    return encoded


def decode(encoded: Optional[bytes], platform: str = sys.platform) -> Optional[str]:
    """A path the library gave back, as text: os.fsdecode's on POSIX, the ANSI code page's on Windows."""
    if encoded is None:
        return None
    if platform == "win32":
        return encoded.decode("mbcs", "replace")
    return os.fsdecode(encoded)
