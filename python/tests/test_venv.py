"""The manual's offline install works as written: the wheel into a fresh virtual environment, with each Python at hand.

The two commands are read from docs/python.md (the README shows the same
two) and run as they stand in a temporary folder that holds the native
build's wheel under the name the manual gives it, with python3 replaced by this interpreter, and then by the
python3 first on PATH where that is another one (pyenv's, say, which has no
setuptools or wheel of its own). Nothing may be fetched: pip's index is
switched off; and no variable names a library: the package must find its own.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys

import pytest

import pellando
from conftest import BUILD_DIR, REPOSITORY
from pellando import library

OFFLINE = re.compile(r"\n    (python3 -m venv venv)\n    (venv/bin/pip install (pellando-\S+\.whl))\n")


def manual_commands():
    manual = (REPOSITORY / "docs" / "python.md").read_text()
    section = manual.split("**A wheel, offline.**", 1)[1].split("\n**", 1)[0]
    found = OFFLINE.search(section)
    assert found, "docs/python.md's install section has no offline venv commands"
    return shlex.split(found.group(1)), shlex.split(found.group(2)), found.group(3)


def test_the_readme_gives_the_manuals_offline_commands():
    readme = (REPOSITORY / "README.md").read_text()
    found = OFFLINE.search(readme)
    assert found, "the README's Python start has no offline venv commands"
    assert (shlex.split(found.group(1)), shlex.split(found.group(2)), found.group(3)) == manual_commands()


def run(arguments, cwd):
    environment = dict(os.environ, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1", PYTHONDONTWRITEBYTECODE="1")
    for name in ("PYTHONPATH", "PYTHONHOME", "PELLANDO_LIBRARY", "PELLANDO_PLUGIN_LIBRARY", "PIP_FIND_LINKS"):
        environment.pop(name, None)
    return subprocess.run(arguments, cwd=str(cwd), env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True)


def interpreter(python):
    """What tells two Pythons apart (a venv's from the one it was made from): the base prefix and version."""
    out = subprocess.run([python, "-c", "import sys; print(sys.base_prefix, sys.version_info[:2] >= (3, 8))"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, universal_newlines=True)
    return out.stdout.split() if out.returncode == 0 else None


def python_on_path():
    """The python3 first on PATH, where it is a Python 3.8 or later other than this one; else None."""
    other = shutil.which("python3")
    if other is None:
        return None
    found = interpreter(other)
    if found is None or found[1] != "True" or found[0] == interpreter(sys.executable)[0]:
        return None
    return other


@pytest.fixture(params=["this Python", "python3 on PATH"])
def python(request):
    if request.param == "this Python":
        return sys.executable
    other = python_on_path()
    if other is None:
        pytest.skip("the python3 on PATH is this Python (or none of 3.8 or later)")
    return other


def test_the_manual_installs_the_built_wheel_into_a_fresh_environment(tmp_path, python):
    make, install, named = manual_commands()
    wheels = sorted((BUILD_DIR / "wheel").glob("pellando-*.whl"))
    if not wheels:
        pytest.skip("no wheel in %s (scripts/build.sh linux-x86_64 makes it)" % (BUILD_DIR / "wheel"))
    assert named == wheels[0].name, "the manual installs %s; the build makes %s" % (named, wheels[0].name)
    shutil.copy(str(wheels[0]), str(tmp_path / named))
    made = run([python if word == "python3" else word for word in make], tmp_path)
    assert made.returncode == 0, made.stdout
    installed = run(install, tmp_path)
    assert installed.returncode == 0, installed.stdout
    # The environment's Python imports its installed copy, which loads the
    # libraries inside it, of the version built.
    out = run(["venv/bin/python", "-c", "import sys, pellando, pellando.plugin\n"
               "print(sys.prefix, pellando.__file__, pellando.load(), pellando.version(), pellando.plugin.load(),"
               " pellando.plugin.version())"], tmp_path)
    assert out.returncode == 0, out.stdout
    prefix, module, tools, version, plugin, answer = out.stdout.split()
    package = os.path.dirname(module)
    assert os.path.realpath(prefix) == os.path.realpath(str(tmp_path / "venv")) and module.startswith(prefix)
    assert (tools, plugin) == (os.path.join(package, library.library_name(library.TOOLS)),
                               os.path.join(package, library.library_name(library.PLUGIN)))
    assert (version, answer) == (pellando.__version__, "20")
