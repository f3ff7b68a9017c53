"""Loads the package and the libraries under test for every test.

By default: the checkout's package (python/pellando) with the native build's
libraries. PELLANDO_BUILD_DIR names the build folder; by default
build/linux-x86_64 of this checkout, which scripts/build.sh makes. The other
targets' builds, where they are beside it, give the tests of libraries of
other formats and bitness.

With PELLANDO_TEST_INSTALLED=1: the package installed in the Python that
runs the tests (pip installs the wheel, scripts/check-wheel-install.sh), with
the libraries inside it, found as a user's script finds them, with no
variable and no path given. The checkout's python/ is taken off the module
path first, and the run stops if pellando still comes from the checkout.
The build folder still gives the program the tests compare with.

scripts/ goes on sys.path: the tests write their scenes with the Maya writer
of scripts/compare-libraries.py's package (comparelib), and check that
package's cases.
"""

import importlib.metadata
import importlib.util
import os
import sys
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPOSITORY / "scripts"))
INSTALLED = os.environ.get("PELLANDO_TEST_INSTALLED") == "1"
if INSTALLED:
    # pyproject.toml's pythonpath puts python/ first, for the checkout's runs.
    sys.path[:] = [entry for entry in sys.path
                   if Path(entry or os.curdir).resolve() != REPOSITORY / "python"]

import pytest  # noqa: E402

import pellando  # noqa: E402
import pellando.plugin  # noqa: E402
from pellando import library  # noqa: E402

# The package under test, and the folder that holds it (for PYTHONPATH in a
# child process).
PACKAGE = Path(pellando.__file__).parent
PACKAGE_ROOT = PACKAGE.parent
if INSTALLED and REPOSITORY in PACKAGE.resolve().parents:
    raise RuntimeError("PELLANDO_TEST_INSTALLED=1, but pellando is imported from the checkout: %s" % PACKAGE)

BUILD_DIR = Path(os.environ.get("PELLANDO_BUILD_DIR", str(REPOSITORY / "build" / "linux-x86_64")))
LIBRARIES = PACKAGE if INSTALLED else BUILD_DIR / "bin"
LIBRARY = LIBRARIES / library.library_name(library.TOOLS)
PLUGIN_LIBRARY = LIBRARIES / library.library_name(library.PLUGIN)
PROGRAM = BUILD_DIR / "bin" / "pellando"
BUILDS = BUILD_DIR.parent


def can_build_from_source():
    """Whether pip can build python/ in this Python without an index: it needs setuptools, and the bdist_wheel
    command of the wheel package (part of setuptools itself from 70.1)."""
    if importlib.util.find_spec("setuptools") is None:
        return False
    if importlib.util.find_spec("wheel") is not None:
        return True
    return tuple(int(part) for part in importlib.metadata.version("setuptools").split(".")[:2]) >= (70, 1)


# For the tests of pip building the package from python/: Debian's Python
# has setuptools and wheel; a Python of its own (pyenv's, a venv's) may not.
needs_source_build = pytest.mark.skipif(
    not can_build_from_source(),
    reason="pip cannot build python/ offline in this Python: no setuptools and wheel (Debian's Python has them)")


def pytest_report_header(config):
    return "pellando under test: %s (%s), libraries %s" % (
        PACKAGE, "installed" if INSTALLED else "the checkout's", LIBRARIES)


def pytest_sessionstart(session):
    if INSTALLED:
        found = (pellando.load(), pellando.plugin.load())
        if found != (str(LIBRARY), str(PLUGIN_LIBRARY)):
            raise RuntimeError("the installed package loads %s and %s, not its own %s and %s"
                               % (found + (LIBRARY, PLUGIN_LIBRARY)))
    else:
        pellando.load(LIBRARY)
        pellando.plugin.load(PLUGIN_LIBRARY)
