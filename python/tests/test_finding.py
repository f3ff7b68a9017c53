"""How the package finds its two libraries: an explicit load, the environment variable, beside the package.

The tool library (the top level) and the plug-in library (pellando.plugin)
are found the same way, each with its own variable: every case runs for
both.
"""

import _ctypes
import os
import shutil
import subprocess
import sys

import pytest

import pellando
import pellando.plugin
from conftest import BUILD_DIR, BUILDS, LIBRARY, PACKAGE, PLUGIN_LIBRARY, REPOSITORY, needs_source_build
from pellando import library

class Case:
    """One of the two libraries as the tests drive it."""

    def __init__(self, kind, built, module, answer):
        self.kind = kind            # library.TOOLS or library.PLUGIN
        self.built = built          # the native build's file
        self.module = module        # the Python name of its functions
        self.answer = answer        # what its version() answers
        self.name = built.name

    def found(self):
        """Code that prints the path of the library found and its version()."""
        return "print(%s.load(), %s.version())\n" % (self.module, self.module)


CASES = {
    "tools": Case(library.TOOLS, LIBRARY, "pellando", pellando.__version__),
    "plugin": Case(library.PLUGIN, PLUGIN_LIBRARY, "pellando.plugin", "20"),
}


@pytest.fixture(params=sorted(CASES))
def case(request):
    return CASES[request.param]


def run_python(code, python_path, environment=None):
    """Runs code in a fresh interpreter that imports pellando from python_path, with only these variables set."""
    env = dict(os.environ, PYTHONPATH=str(python_path), PYTHONDONTWRITEBYTECODE="1")
    for kind in (library.TOOLS, library.PLUGIN):
        env.pop(kind.variable, None)
    env.update({name: str(value) for name, value in (environment or {}).items()})
    # Run elsewhere: "-c" puts the working folder first on the module path.
    return subprocess.run([sys.executable, "-c", "import pellando, pellando.plugin\n" + code], env=env,
                          cwd=str(python_path), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True)


def copy_package(site):
    """A copy of the package alone in site/pellando (an installed one holds its libraries: not those)."""
    shutil.copytree(str(PACKAGE), str(site / "pellando"),
                    ignore=shutil.ignore_patterns("__pycache__", "*.so", "*.dll", "*.dylib"))


def test_an_explicit_load_comes_before_the_environment_variable(tmp_path, case):
    out = run_python("print(%s.load(%r), %s.version(), %s.load())" % (case.module, str(case.built), case.module,
                                                                     case.module),
                     PACKAGE.parent, {case.kind.variable: tmp_path / "elsewhere.so"})
    assert out.stdout.split() == [str(case.built), case.answer, str(case.built)], out.stderr


def test_the_environment_variable_comes_before_the_library_beside_the_package(tmp_path, case):
    copy_package(tmp_path)
    shutil.copy(str(case.built), str(tmp_path / "pellando"))
    out = run_python(case.found(), tmp_path, {case.kind.variable: case.built})
    assert out.stdout.split() == [str(case.built), case.answer], out.stderr


def test_a_wrong_environment_variable_is_an_error_not_a_reason_to_look_elsewhere(tmp_path, case):
    copy_package(tmp_path)
    shutil.copy(str(case.built), str(tmp_path / "pellando"))
    out = run_python(case.found(), tmp_path, {case.kind.variable: tmp_path / "missing.so"})
    assert out.returncode != 0
    assert "pellando.errors.LibraryError: %s names %s, which is not a file" % (
        case.kind.variable, tmp_path / "missing.so") in out.stderr


def test_each_library_has_its_own_variable(tmp_path):
    # The tool library's variable naming the plug-in library (as it named
    # the plug-in before the tool library came) says what to do instead.
    out = run_python("pellando.version()", PACKAGE.parent, {"PELLANDO_LIBRARY": PLUGIN_LIBRARY})
    assert ("LibraryError: %s is not the Pellando tool library but the plug-in library "
            "(PELLANDO_PLUGIN_LIBRARY or pellando.plugin.load names that one)" % PLUGIN_LIBRARY) in out.stderr
    out = run_python(CASES["tools"].found() + CASES["plugin"].found(), PACKAGE.parent,
                     {"PELLANDO_LIBRARY": LIBRARY, "PELLANDO_PLUGIN_LIBRARY": PLUGIN_LIBRARY})
    assert out.stdout.split() == [str(LIBRARY), pellando.__version__, str(PLUGIN_LIBRARY), "20"], out.stderr


# Where a library beside the package is found, first place first.
@pytest.mark.parametrize("places, found", [
    (["site/pellando", "lib"], "site/pellando"),
    (["lib"], "lib"),
])
def test_the_library_beside_the_package(tmp_path, case, places, found):
    site = tmp_path / "lib" / "python"
    copy_package(site)
    for place in places:
        shutil.copy(str(case.built), str(tmp_path / place.replace("site", "lib/python")))
    out = run_python(case.found(), site)
    expected = tmp_path / found.replace("site", "lib/python") / case.name
    assert out.stdout.split() == [str(expected), case.answer], out.stderr


def test_without_a_library_the_error_says_where_it_looked(tmp_path, case):
    site = tmp_path / "lib" / "python"
    copy_package(site)
    out = run_python("%s.version()" % case.module, site)
    assert out.returncode != 0
    last = out.stderr.strip().splitlines()[-1]
    assert last == ("pellando.errors.LibraryError: cannot find the Pellando %s %s: %s.load(path) was not called, "
                    "%s is not set, and it is not in %s, %s" % (case.kind.title, case.name, case.module,
                                                                case.kind.variable, site / "pellando",
                                                                tmp_path / "lib"))


def test_loading_a_file_that_is_not_the_library_fails_clearly(tmp_path):
    with pytest.raises(pellando.LibraryError, match="cannot load the Pellando tool library .*missing.so"):
        pellando.load(tmp_path / "missing.so")
    # A shared library, but not this one.
    with pytest.raises(pellando.LibraryError,
                       match="is not the Pellando tool library: it has no function pellando_transfer_creases"):
        pellando.load(_ctypes.__file__)
    with pytest.raises(pellando.LibraryError, match="is not the Pellando plug-in library: it has no function Version"):
        pellando.plugin.load(_ctypes.__file__)
    with pytest.raises(pellando.LibraryError, match="is not the Pellando plug-in library but the tool library"):
        pellando.plugin.load(LIBRARY)
    # The libraries loaded before stay in use.
    assert pellando.load() == str(LIBRARY) and pellando.version() == pellando.__version__
    assert pellando.plugin.load() == str(PLUGIN_LIBRARY) and pellando.plugin.version() == 20


def test_cmake_install_puts_the_package_where_it_finds_both_libraries(tmp_path):
    subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(tmp_path)],
                   check=True, stdout=subprocess.DEVNULL)
    site = tmp_path / "lib" / "python"
    assert site.is_dir()
    out = run_python("print(pellando.__file__)\n" + CASES["tools"].found() + CASES["plugin"].found(), site)
    assert out.stdout.split() == [str(site / "pellando" / "__init__.py"),
                                  str(tmp_path / "lib" / LIBRARY.name), pellando.__version__,
                                  str(tmp_path / "lib" / PLUGIN_LIBRARY.name), "20"], out.stderr
    installed = sorted(str(p.relative_to(site / "pellando")) for p in (site / "pellando").rglob("*"))
    assert installed == sorted(str(p.relative_to(PACKAGE)) for p in PACKAGE.rglob("*")
                               if "__pycache__" not in p.parts and p.name not in (LIBRARY.name, PLUGIN_LIBRARY.name))


@needs_source_build
def test_pip_installs_the_package_with_libraries_put_beside_it(tmp_path):
    source = tmp_path / "source"
    copy_package(source)
    shutil.copy(str(REPOSITORY / "python" / "pyproject.toml"), str(source))
    shutil.copy(str(LIBRARY), str(source / "pellando"))
    shutil.copy(str(PLUGIN_LIBRARY), str(source / "pellando"))
    # Debian's pip and setuptools, nothing from an index.
    subprocess.run([sys.executable, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
                    "--no-deps", "--no-cache-dir", "--disable-pip-version-check", "--target", str(tmp_path / "site"),
                    str(source)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    out = run_python(CASES["tools"].found() + CASES["plugin"].found(), tmp_path / "site")
    installed = tmp_path / "site" / "pellando"
    assert out.stdout.split() == [str(installed / LIBRARY.name), pellando.__version__,
                                  str(installed / PLUGIN_LIBRARY.name), "20"], out.stderr
    assert (installed / "py.typed").exists() and (installed / "plugin" / "__init__.py").exists()


@needs_source_build
def test_pip_installs_the_package_from_an_install_tree(tmp_path):
    subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(tmp_path / "prefix")],
                   check=True, stdout=subprocess.DEVNULL)
    # A copy of the tree's lib/python, as a user installs from an unpacked release.
    shutil.copytree(str(tmp_path / "prefix" / "lib" / "python"), str(tmp_path / "source"))
    subprocess.run([sys.executable, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
                    "--no-deps", "--no-cache-dir", "--disable-pip-version-check", "--target", str(tmp_path / "site"),
                    str(tmp_path / "source")], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    out = run_python("print(pellando.__file__)\n" + CASES["tools"].found(), tmp_path / "site",
                     {"PELLANDO_LIBRARY": tmp_path / "prefix" / "lib" / LIBRARY.name})
    assert out.stdout.split() == [str(tmp_path / "site" / "pellando" / "__init__.py"),
                                  str(tmp_path / "prefix" / "lib" / LIBRARY.name), pellando.__version__], out.stderr


@pytest.mark.parametrize("target", ["windows-x86_64", "windows-i686"])
def test_the_windows_install_puts_the_dlls_where_the_package_looks(tmp_path, target):
    build = BUILDS / target
    built = [build / "cmake_install.cmake"] + [build / "bin" / name for name in ("pellando.dll", "libPellandoDLL03.dll")]
    if not all(path.exists() for path in built):
        # A build that is configured but not yet built has nothing to install.
        pytest.skip("no %s build beside the native one (scripts/build.sh %s)" % (target, target))
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(tmp_path)], check=True,
                   stdout=subprocess.DEVNULL)
    package = tmp_path / "lib" / "python" / "pellando"
    assert (package / "__init__.py").exists()
    for kind, name in ((library.TOOLS, "pellando.dll"), (library.PLUGIN, "libPellandoDLL03.dll")):
        found = [place for place in library.candidates(kind, str(package), "win32") if os.path.isfile(place)]
        assert found == [str(tmp_path / "bin" / name)]
        assert library.find(kind, str(package), "win32", environ={}) == str(tmp_path / "bin" / name)
