"""The pieces of scripts/compare-libraries.py, which compares two builds of
the library on generated cases.

text: lines to bytes; mayaascii: Maya ASCII text as Maya writes it (edge
lists, wrapped numbers, a scene's skeleton), which python/tests write their
scenes with too; obj: the OBJ meshes; scenes: the Maya ASCII scenes around
them; large: the large meshes and scenes; cases: each case's files and
export call; run: running a case on both sides and comparing; summary: the
lines printed at the end; main: the options and the loop over the cases.
"""
