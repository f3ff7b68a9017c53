"""The README's install into a fresh virtual environment without a package index works as written.

The two commands are read from the README and run as they stand, with the
README's folders replaced by temporary ones (the package is copied there, so
that the build leaves nothing in the checkout) and python3 by this
interpreter. Nothing may be fetched: pip's index is switched off.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys

import pellando
from conftest import LIBRARY, REPOSITORY

OFFLINE = re.compile(r"\n    (python3 -m venv --system-site-packages venv)\n    (venv/bin/pip install .*)\n")


def readme_commands():
    readme = (REPOSITORY / "README.md").read_text()
    section = readme.split("**Into a virtual environment.**", 1)[1].split("\n**", 1)[0]
    found = OFFLINE.search(section)
    assert found, "the README's install section has no offline venv commands"
    return [shlex.split(command) for command in found.groups()]


def run(arguments, cwd, **env):
    environment = dict(os.environ, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1", PYTHONDONTWRITEBYTECODE="1")
    for name in ("PYTHONPATH", "PELLANDO_LIBRARY", "PELLANDO_PLUGIN_LIBRARY"):
        environment.pop(name, None)
    environment.update(env)
    return subprocess.run(arguments, cwd=str(cwd), env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True)


def copy_source(folder):
    """A copy of python/ (the package and its pyproject.toml) in folder/python."""
    shutil.copytree(str(REPOSITORY / "python" / "pellando"), str(folder / "python" / "pellando"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(str(REPOSITORY / "python" / "pyproject.toml"), str(folder / "python"))


def in_place_of_the_readme(arguments):
    """A README command with this interpreter in place of python3 (the folders are relative to cwd)."""
    return [sys.executable if word == "python3" else word for word in arguments]


def test_the_offline_commands_install_the_package_into_a_fresh_environment(tmp_path):
    make, install = readme_commands()
    assert install == ["venv/bin/pip", "install", "--no-build-isolation", "python/"]
    copy_source(tmp_path)
    made = run(in_place_of_the_readme(make), tmp_path)
    assert made.returncode == 0, made.stdout
    installed = run(install, tmp_path)
    assert installed.returncode == 0, (
        "%s\n(the offline install needs python3-venv, python3-setuptools and python3-wheel: "
        "scripts/install-deps.sh)" % installed.stdout)
    # The environment's Python imports its installed copy and calls the built library.
    out = run(["venv/bin/python", "-c", "import pellando, sys\n"
               "print(pellando.__file__.startswith(sys.prefix), pellando.version(), pellando.load())"],
              tmp_path, PELLANDO_LIBRARY=str(LIBRARY))
    assert out.stdout.split() == ["True", pellando.__version__, str(LIBRARY)], out.stdout
    # The build happened in the copy, which keeps nothing the checkout would not.
    assert not (REPOSITORY / "python" / "build").exists()


def test_a_plain_environment_cannot_build_without_an_index_as_the_readme_says(tmp_path):
    # Why the README adds --system-site-packages: a plain environment has no
    # wheel package, so setuptools cannot make the wheel pip installs.
    copy_source(tmp_path)
    made = run([sys.executable, "-m", "venv", "venv"], tmp_path)
    assert made.returncode == 0, made.stdout
    installed = run(["venv/bin/pip", "install", "--no-build-isolation", "python/"], tmp_path)
    assert installed.returncode != 0
    assert "invalid command 'bdist_wheel'" in installed.stdout
    assert "invalid command 'bdist_wheel'" in (REPOSITORY / "README.md").read_text()
