"""Loads the libraries of the native build for every test.

PELLANDO_BUILD_DIR names the build folder; by default build/linux-x86_64 of
this checkout, which scripts/build.sh makes. The other targets' builds, where
they are beside it, give the tests of libraries of other formats and
bitness.

scripts/ goes on sys.path: the tests write their scenes with the Maya writer
of scripts/compare-libraries.py's package (comparelib), and check that
package's cases.
"""

import os
import sys
from pathlib import Path

import pellando
import pellando.plugin
from pellando import library

REPOSITORY = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPOSITORY / "scripts"))
BUILD_DIR = Path(os.environ.get("PELLANDO_BUILD_DIR", str(REPOSITORY / "build" / "linux-x86_64")))
LIBRARY = BUILD_DIR / "bin" / library.library_name(library.TOOLS)
PLUGIN_LIBRARY = BUILD_DIR / "bin" / library.library_name(library.PLUGIN)
PROGRAM = BUILD_DIR / "bin" / "pellando"
BUILDS = BUILD_DIR.parent


def pytest_sessionstart(session):
    pellando.load(LIBRARY)
    pellando.plugin.load(PLUGIN_LIBRARY)
