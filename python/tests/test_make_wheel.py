"""scripts/make-wheel.py: the manylinux tag from the libraries' needs, and the wheel it writes.

The wheels of the builds are read by tests/check_wheel.py (a ctest of each
build); here, the choices behind them on made-up needs and files.
"""

import importlib.util
import zipfile

import pytest

from conftest import REPOSITORY

spec = importlib.util.spec_from_file_location("make_wheel", str(REPOSITORY / "scripts" / "make-wheel.py"))
make_wheel = importlib.util.module_from_spec(spec)
spec.loader.exec_module(make_wheel)

SYSTEM = {"libstdc++.so.6", "libgcc_s.so.1", "libc.so.6"}


# (the libraries needed, the symbol versions needed, the policy's glibc or the refusal's words)
@pytest.mark.parametrize("libraries, versions, expected", [
    ({"libc.so.6"}, {"GLIBC_2.2.5", "GLIBC_2.14"}, (2, 17)),  # the oldest policy tagged
    (SYSTEM, {"GLIBC_2.33", "GLIBC_2.14", "GLIBCXX_3.4.29", "CXXABI_1.3.13", "GCC_3.0"}, (2, 34)),  # Debian 12's g++
    (SYSTEM, {"GLIBC_2.17", "GLIBCXX_3.4.30"}, (2, 35)),  # gcc 12's libstdc++ needs its policy
    (SYSTEM, {"GLIBC_2.28", "GLIBCXX_3.4.22"}, (2, 28)),  # glibc's need is the higher
    (SYSTEM, {"GLIBC_2.17", "GCC_7.0.0"}, (2, 28)),
    (SYSTEM, {"GLIBC_2.17", "CXXABI_1.3.12"}, (2, 31)),
    ({"libc.so.6"}, {"GLIBC_2.36"}, (2, 36)),  # past the C++ table: glibc alone
    (SYSTEM, {"GLIBCXX_3.4.31"}, "no manylinux policy known allows GLIBCXX_3.4.31"),
    (SYSTEM, {"CXXABI_FLOAT128"}, "no manylinux policy known for the symbol version CXXABI_FLOAT128"),
    ({"libc.so.6", "libc++.so.1", "libasan.so.8"}, {"GLIBC_2.17"},
     "the libraries need libasan.so.8, libc++.so.1, which a manylinux system does not provide"),
])
def test_the_manylinux_policy_is_the_oldest_that_allows_every_need(libraries, versions, expected):
    if isinstance(expected, str):
        with pytest.raises(make_wheel.WheelError, match=expected.replace("+", r"\+")):
            make_wheel.manylinux_glibc(libraries, versions)
    else:
        assert make_wheel.manylinux_glibc(libraries, versions) == expected


OBJDUMP_P = """
libpellando.so:     file format elf64-x86-64

Dynamic Section:
  NEEDED               libstdc++.so.6
  NEEDED               libc.so.6
  SONAME               libpellando.so

Version References:
  required from libstdc++.so.6:
    0x0297f869 0x00 05 GLIBCXX_3.4.29
    0x0bafd179 0x00 03 CXXABI_1.3.9
  required from libc.so.6:
    0x06969194 0x00 04 GLIBC_2.14
    0x09691a75 0x00 02 GLIBC_2.2.5

"""


def test_objdump_output_gives_the_libraries_and_symbol_versions_needed():
    assert make_wheel.dynamic_needs(OBJDUMP_P) == (
        {"libstdc++.so.6", "libc.so.6"}, {"GLIBCXX_3.4.29", "CXXABI_1.3.9", "GLIBC_2.14", "GLIBC_2.2.5"})


def test_before_python_3_11_pyproject_is_read_as_tomllib_reads_it():
    tomllib = pytest.importorskip("tomllib")
    text = (REPOSITORY / "python" / "pyproject.toml").read_text()
    assert make_wheel._read_project_table(text) == tomllib.loads(text)["project"]


def test_the_wheel_holds_the_package_and_libraries_the_same_bytes_each_time(tmp_path):
    source = tmp_path / "python"
    (source / "demo" / "sub" / "__pycache__").mkdir(parents=True)
    (source / "pyproject.toml").write_text('[project]\nname = "demo"\ndescription = "A demo"\n'
                                           'requires-python = ">=3.8"\nclassifiers = ["A :: B", "C :: D"]\n')
    for name, text in (("VERSION", "2.0.1\n"), ("__init__.py", "x = 1\n"), ("py.typed", ""),
                       ("sub/__init__.py", ""), ("sub/__pycache__/__init__.cpython-311.pyc", "stale"),
                       ("libdemo.so", "an old copy")):
        (source / "demo" / name).write_text(text)
    (tmp_path / "libdemo.so").write_bytes(b"\x7fELF built")
    out = tmp_path / "wheels"
    out.mkdir()
    (out / "demo-2.0.0-py3-none-win32.whl").write_bytes(b"older")
    (out / "other-1.0-py3-none-any.whl").write_bytes(b"another package's")

    made = make_wheel.make_wheel(str(source), str(out), [str(tmp_path / "libdemo.so")], "win_amd64", None)
    first = (out / "demo-2.0.1-py3-none-win_amd64.whl").read_bytes()
    assert made == str(out / "demo-2.0.1-py3-none-win_amd64.whl")
    assert sorted(p.name for p in out.iterdir()) == ["demo-2.0.1-py3-none-win_amd64.whl", "other-1.0-py3-none-any.whl"]
    with zipfile.ZipFile(made) as wheel:
        assert wheel.namelist() == [
            "demo/VERSION", "demo/__init__.py", "demo/py.typed", "demo/sub/__init__.py", "demo/libdemo.so",
            "demo-2.0.1.dist-info/METADATA", "demo-2.0.1.dist-info/WHEEL", "demo-2.0.1.dist-info/top_level.txt",
            "demo-2.0.1.dist-info/RECORD"]
        assert wheel.read("demo/libdemo.so") == b"\x7fELF built"
        assert wheel.getinfo("demo/libdemo.so").external_attr >> 16 == 0o100755
        assert wheel.read("demo-2.0.1.dist-info/METADATA").decode().splitlines() == [
            "Metadata-Version: 2.1", "Name: demo", "Version: 2.0.1", "Summary: A demo", "Requires-Python: >=3.8",
            "Classifier: A :: B", "Classifier: C :: D"]
        assert "Tag: py3-none-win_amd64" in wheel.read("demo-2.0.1.dist-info/WHEEL").decode().splitlines()
        assert wheel.read("demo-2.0.1.dist-info/RECORD").decode().splitlines()[-1] == "demo-2.0.1.dist-info/RECORD,,"
    make_wheel.make_wheel(str(source), str(out), [str(tmp_path / "libdemo.so")], "win_amd64", None)
    assert (out / "demo-2.0.1-py3-none-win_amd64.whl").read_bytes() == first
