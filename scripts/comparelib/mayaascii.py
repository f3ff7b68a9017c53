"""Maya ASCII text laid out as Maya writes it: numbers wrapped over
continuation lines, a mesh's edge list in blocks, and the lines of a scene's
skeleton. Lines are str without their line ends.

scripts/compare-libraries.py and the Python package's tests (python/tests,
which put scripts/ on sys.path) both write their scenes with it, so it
imports nothing outside the standard library and keeps no state.
"""

from typing import List, Optional, Sequence, Tuple

EDGES_PER_BLOCK = 166  # Maya writes edge lists of more edges in blocks of this many

CURRENT_UNIT = "currentUnit -l centimeter -a degree -t film;"
CREASE_HEAD = '\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge'
EMPTY_CREASES = CREASE_HEAD + " 0 ;"
NO_VERTEX_CREASES = '\tsetAttr ".cvd" -type "dataPolyComponent" Index_Data Vertex 0 ;'


def wrap_numbers(head: str, tokens: Sequence[str], continuation: str = "\t\t ", width: int = 96,
                 end: str = ";") -> List[str]:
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


def wrap_numbers_2011(head: str, tokens: Sequence[str]) -> List[str]:
    """Maya 2011's wrapping: 8 numbers on the statement's line, then 12 a
    line after two tabs, every line ending in a blank; triples are cut
    between lines."""
    out = []
    chunks = [tokens[:8]] + [tokens[i:i + 12] for i in range(8, len(tokens), 12)]
    for i, chunk in enumerate(chunks):
        text = (head if i == 0 else "\t\t") + " ".join(chunk)
        out.append(text + (";" if i == len(chunks) - 1 else " "))
    return out


def edge_statements(edges: Sequence[Tuple[int, int]], style: str = "maya", flag: str = "0") -> List[str]:
    """A mesh's edge list: none without edges, one statement with the count
    inline up to 166 edges, else a count statement and blocks of 166 edges (a
    one-edge last block without a range). `style` "maya2011" wraps the
    numbers as Maya 2011 did; `flag` is each edge's third number."""
    out = []  # type: List[str]
    n = len(edges)
    if n == 0:
        return out
    if n <= EDGES_PER_BLOCK:
        blocks = [(0, n, True)]
    else:
        out.append('\tsetAttr -s %d ".ed";' % n)
        blocks = [(first, min(EDGES_PER_BLOCK, n - first), False) for first in range(0, n, EDGES_PER_BLOCK)]
    for first, count, inline in blocks:
        head = "\tsetAttr "
        if inline:
            head += "-s %d " % count
        if count == 1:
            head += '".ed[%d]"' % first
        else:
            head += '".ed[%d:%d]"' % (first, first + count - 1)
        tokens = []
        for a, b in edges[first:first + count]:
            tokens += [str(a), str(b), flag]
        if style == "maya2011":
            out += wrap_numbers_2011(head + "  ", tokens)
        else:
            out += wrap_numbers(head + ("  " if first == 0 else " "), tokens)
    return out


def file_head(name: str, version: str, modified: Optional[str] = None) -> List[str]:
    """The comment lines a scene file opens with; Maya 2011 wrote no codeset."""
    lines = ["//Maya ASCII %s scene" % version, "//Name: %s" % name]
    if modified is not None:
        lines.append("//Last modified: %s" % modified)
    if version != "2011":
        lines.append("//Codeset: UTF-8")
    return lines


def requires_maya(version: str) -> str:
    return 'requires maya "%s";' % version


def transform_node(name: str) -> str:
    return 'createNode transform -n "%s";' % name


def mesh_node(shape: str, transform: str) -> List[str]:
    """The first lines of a mesh node under `transform`."""
    return ['createNode mesh -n "%s" -p "%s";' % (shape, transform), '\tsetAttr -k off ".v";']


def file_end(name: str) -> str:
    return "// End of %s" % name
