"""The pieces of scripts/compare-libraries.py, which compares two builds of
the library on generated cases.

text: bytes of lines and Maya's wrapping of numbers; obj: the OBJ meshes;
scenes: the Maya ASCII scenes around them; large: the large meshes and
scenes; cases: each case's files and export call; run: running a case on
both sides and comparing; summary: the lines printed at the end; main: the
options and the loop over the cases.
"""
