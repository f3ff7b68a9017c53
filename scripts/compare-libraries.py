#!/usr/bin/python3
"""Compares two builds of the Pellando library on generated cases.

Each case is a set of input files (OBJ meshes, Maya ASCII scenes) and one
export call. The files are written twice, once for each library, the export
runs on each copy through the host program, and the two runs must agree: the
result the program prints, its exit status, every file left in the case
folder byte for byte, and no file but the expected ones (no stray temporary).
A case that differs is kept with both copies and its inputs; its folder and
the first differing bytes are printed, and the run exits 1.

    scripts/compare-libraries.py --old OLD.so --new NEW.so [--program pellando]
    scripts/compare-libraries.py --old OLD.dll --new NEW.dll --program pellando.exe \\
        --runner cmake/wine-run.sh
    scripts/compare-libraries.py --subcommands --old-program OLD/pellando --new-program NEW/pellando

The raw export forms are called as "pellando --library LIB EXPORT TEXT NUMBER
BUFFER". With --subcommands the two programs' own crease transfer runs
instead ("pellando creases MESH SCENE [--smoothing-groups] [--dry-run]
--json") and its JSON report is compared field by field.

Cases come from --seed: case N of a seed is always the same, whatever
--cases says, so "--seed S --only N" makes one case again. Standard library
only; run with /usr/bin/python3.
"""

import sys

from comparelib.main import main

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:], __doc__))
