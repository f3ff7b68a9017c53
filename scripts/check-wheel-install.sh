#!/bin/bash
# The Linux wheel as a user installs it: offline (PIP_NO_INDEX=1) into a
# fresh virtual environment made from a Python other than Debian's where one
# is at hand (the python3 first on PATH when it is another interpreter than
# /usr/bin/python3, such as pyenv's), else from Debian's. Then, from a folder
# outside the checkout and with no variable naming a library,
# `import pellando; pellando.version()`; then the package's tests
# (python/tests), run by that environment's Python against its installed
# copy: PELLANDO_TEST_INSTALLED=1 makes conftest.py take the checkout off
# the module path and check that pellando and both libraries come from the
# environment.
#
# That Python has no pytest, and there is no index to fetch one from: it
# borrows Debian's (python3-pytest, pure Python), the modules a run of it
# loads, through PYTHONPATH. Where that Python cannot run Debian's pytest,
# the tests run in a second environment, made from Debian's Python with the
# same wheel, and the summary says so.
# usage: scripts/check-wheel-install.sh [WHEEL]
#   WHEEL: by default the one of build/packages that the linux-x86_64 build
#          makes (scripts/package.sh copies it there)
#   PELLANDO_WHEEL_PYTHON=PATH: the Python to make the environment from
# The last line sums up, for scripts/test-all.sh.
set -eu
cd "$(dirname "$0")/.."
repository=$PWD
fail() { echo "FAIL: $*"; exit 1; }

if [ $# = 0 ]; then
  built=$(ls build/linux-x86_64/wheel/pellando-*.whl 2>/dev/null | head -n 1)
  set -- "build/packages/${built##*/}"
fi
wheel=$1
[ -f "$wheel" ] || fail "no Linux wheel in build/packages (scripts/package.sh linux-x86_64 puts it there)"
wheel=$(cd "$(dirname "$wheel")" && pwd)/${wheel##*/}
debian=/usr/bin/python3
interpreter() { "$1" -c 'import os, sys; print(os.path.realpath(sys.executable)) if sys.version_info >= (3, 8) else None' 2>/dev/null; }
python=${PELLANDO_WHEEL_PYTHON:-$(command -v python3 || true)}
if [ -z "$python" ] || [ -z "$(interpreter "$python")" ] || [ "$(interpreter "$python")" = "$(interpreter "$debian")" ]; then
  echo "no Python 3.8 or later besides Debian's on PATH: the environment is made from $debian"
  python=$debian
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing from an index, no library named, no bytecode left in the checkout.
clean=(env -u PYTHONPATH -u PYTHONHOME -u PELLANDO_LIBRARY -u PELLANDO_PLUGIN_LIBRARY -u PELLANDO_BUILD_DIR
  PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONDONTWRITEBYTECODE=1)
# environment PYTHON FOLDER: a fresh virtual environment with the wheel installed.
environment() {
  "${clean[@]}" "$1" -m venv "$2" >"$work/venv.log" 2>&1 &&
    "${clean[@]}" "$2/bin/python" -m pip install --no-cache-dir "$wheel" >>"$work/venv.log" 2>&1 ||
    { cat "$work/venv.log"; fail "pip cannot install ${wheel##*/} offline into a venv of $1"; }
}
environment "$python" "$work/venv"
described=$("$work/venv/bin/python" -c 'import platform, sys; print("Python", platform.python_version(), sys.base_prefix)')
version=$(cd "$work" && "${clean[@]}" "$work/venv/bin/python" -c 'import pellando; print(pellando.version())' 2>&1) ||
  fail "import pellando; pellando.version() in the venv: $version"
[ "$version" = "$(cat python/pellando/VERSION)" ] || fail "pellando.version() answers $version"
echo "import pellando; pellando.version(): $version, in a venv of $described"

# Debian's pytest, for any Python: the top-level modules that a run of it
# loads from Debian's folder, linked into one folder of their own.
mkdir "$work/pytest" "$work/empty"
"$debian" - "$work/pytest" "$work/empty" >"$work/borrow.log" 2>&1 <<'EOF' || { cat "$work/borrow.log"; fail "Debian's pytest cannot be borrowed"; }
import os, sys
import pytest
folder = os.path.dirname(os.path.dirname(pytest.__file__))
pytest.main(["-q", "-p", "no:cacheprovider", "--collect-only", sys.argv[2]])
for name in sorted({name.split(".")[0] for name, module in list(sys.modules.items())
                    if (getattr(module, "__file__", None) or "").startswith(folder + os.sep)}):
    path = os.path.join(folder, name) if os.path.isdir(os.path.join(folder, name)) else os.path.join(folder, name + ".py")
    os.symlink(path, os.path.join(sys.argv[1], os.path.basename(path)))
EOF
runner=$work/venv/bin/python
where=$described
if ! PYTHONPATH=$work/pytest "$runner" -c 'import pytest' >"$work/borrow.log" 2>&1; then
  echo "this Python cannot run Debian's pytest ($(tail -n 1 "$work/borrow.log")): the tests run in a venv of $debian"
  environment "$debian" "$work/debian-venv"
  runner=$work/debian-venv/bin/python
  where="Debian's Python (the import in $described)"
fi
# From a folder outside the checkout: python -m puts the working folder first
# on the module path.
if (cd "$work" && "${clean[@]}" PYTHONPATH="$work/pytest" PELLANDO_TEST_INSTALLED=1 PYTEST_DISABLE_PLUGIN_AUTOLOAD=1 \
    "$runner" -m pytest -p no:cacheprovider -o pythonpath= "$repository/python/tests") >"$work/pytest.log" 2>&1; then
  grep '^pellando under test: ' "$work/pytest.log" || true
  echo "${wheel##*/} in $where: $(tail -n 1 "$work/pytest.log" | sed 's/^=* //; s/ =*$//')"
else
  cat "$work/pytest.log"
  fail "the package's tests fail against ${wheel##*/} in $where"
fi
