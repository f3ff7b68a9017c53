"""One release version everywhere: python/pellando/VERSION, read by CMake's project() and by the package's build."""

import os
import re
import shutil
import subprocess
import sys

import pellando
from conftest import BUILD_DIR, REPOSITORY, needs_source_build

RELEASE = re.compile(r"[0-9]+\.[0-9]+\.[0-9]+")


def test_the_package_and_the_program_built_by_cmake_name_the_same_release():
    assert RELEASE.fullmatch(pellando.__version__), pellando.__version__
    out = subprocess.run([str(BUILD_DIR / "bin" / "pellando"), "--version"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, universal_newlines=True, check=True)
    assert out.stdout.splitlines()[0] == "pellando " + pellando.__version__


@needs_source_build
def test_pip_installs_the_package_with_that_release_as_its_version(tmp_path):
    # A copy of python/, so that the build leaves nothing in the checkout.
    source = tmp_path / "source"
    shutil.copytree(str(REPOSITORY / "python" / "pellando"), str(source / "pellando"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(str(REPOSITORY / "python" / "pyproject.toml"), str(source))
    subprocess.run([sys.executable, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
                    "--no-deps", "--no-cache-dir", "--disable-pip-version-check", "--target", str(tmp_path / "site"),
                    str(source)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    env = dict(os.environ, PYTHONPATH=str(tmp_path / "site"), PYTHONDONTWRITEBYTECODE="1")
    out = subprocess.run([sys.executable, "-c", "import importlib.metadata, pellando\n"
                          "print(importlib.metadata.version('pellando'), pellando.__version__, pellando.__file__)"],
                         env=env, cwd=str(tmp_path), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True)
    assert out.stdout.split() == [pellando.__version__, pellando.__version__,
                                  str(tmp_path / "site" / "pellando" / "__init__.py")], out.stderr


def test_the_readme_and_the_manual_name_that_release():
    # CHANGES.md names every release; the other pages name the current one only.
    major_minor = ".".join(pellando.__version__.split(".")[:2])
    asked = []
    for page in [REPOSITORY / "README.md"] + sorted((REPOSITORY / "docs").glob("*.md")):
        text = page.read_text()
        named = re.findall(r"(?<![\w.])[0-9]+\.[0-9]+\.[0-9]+(?![0-9.])", text)
        assert set(named) <= {pellando.__version__}, (page.name, set(named))
        asked += re.findall(r"find_package\(Pellando ([0-9.]+)", text)
    assert "pellando " + pellando.__version__ in (REPOSITORY / "README.md").read_text()
    assert asked and set(asked) == {major_minor}
