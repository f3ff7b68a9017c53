# What the shell checks of the program share; sourced after setting `style`
# (posix or windows) and the array `pellando` (the emulator, if any, and the
# program). Makes the scratch folder $work, removed on exit.
fail() { echo "FAIL: $*"; exit 1; }
# A path as the program is handed it (under wine: Z:\...).
native() { if [ "$style" = windows ]; then printf 'Z:%s' "$1" | tr / '\\'; else printf '%s' "$1"; fi; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3

# run ARGUMENTS...: the program's exit status in $status, its output in
# $work/out and $work/err (CR LF made LF). It runs behind ${as[@]}, when set.
as=()
run() {
  local attempt
  for attempt in 1 2; do
    set +e
    "${as[@]}" "${pellando[@]}" "$@" >"$work/out.raw" 2>"$work/err.raw"
    status=$?
    set -e
    # The program says why whenever it fails. Under wine on a loaded machine
    # a start of the program has failed without a word (exit status 1, no
    # output): such a run, and only such, is tried once more, and said.
    if [ "$style" = windows ] && [ "$status" != 0 ] && [ ! -s "$work/out.raw" ] && [ ! -s "$work/err.raw" ] &&
      [ "$attempt" = 1 ]; then
      echo "note: no word from a failed start under wine (exit status $status): once more: pellando $*" >&2
      continue
    fi
    break
  done
  tr -d '\r' <"$work/out.raw" >"$work/out"
  tr -d '\r' <"$work/err.raw" >"$work/err"
}
shown() { printf 'pellando %s\n--- stdout\n%s\n--- stderr\n%s\n' "$*" "$(cat "$work/out")" "$(cat "$work/err")"; }
# expect STATUS ARGUMENTS...: the exit status.
expect() {
  local want=$1
  shift
  run "$@"
  [ "$status" = "$want" ] || fail "exit status $status, not $want: $(shown "$@")"
}
# has FILE PATTERN...: each pattern matches a line of $work/FILE.
has() {
  local file=$1 pattern
  shift
  for pattern in "$@"; do
    grep -Eq -- "$pattern" "$work/$file" || fail "no line of $file matching '$pattern' after: $(cat "$work/out") $(cat "$work/err")"
  done
}
json() { "$python" -c "import json, sys; d = json.load(open(sys.argv[1])); $1" "$work/out"; }
same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
# line N FILE: the file's line N, without the CR of a Windows line end.
line() { sed -n "$1p" "$2" | tr -d '\r'; }
