#!/bin/bash
# The manual page and the shell completions as a user gets them: the
# program component installed into a temporary prefix (bin/pellando,
# share/man/man1/pellando.1, the bash and zsh completions).
# - man -l renders the page without a warning, and the page holds every
#   subcommand `pellando help` lists, with its summary and every option its
#   usage names;
# - bash: sourcing the completion registers it, and completing command lines
#   (COMP_WORDS, COMP_CWORD) offers the subcommands, a subcommand's options,
#   the mesh names of the scene on the line after --mesh, the exports of
#   call; and, from a stand-in program with another subcommand, that one
#   too: the completion asks the program, it keeps no list;
# - zsh, where it is installed: the same lines, completed with Tab in an
#   interactive zsh (zsh_complete.zsh).
# usage: check_man_completion.sh BUILD EXAMPLES
set -eu
build=$1 examples=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --component program --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install --component program failed"; }
page=$work/prefix/share/man/man1/pellando.1
bash_completion=$work/prefix/share/bash-completion/completions/pellando
zsh_completion=$work/prefix/share/zsh/site-functions/_pellando
for file in "$page" "$bash_completion" "$zsh_completion"; do
  [ -f "$file" ] || fail "the program component installs no ${file#"$work/prefix/"}"
done
program=$work/prefix/bin/pellando

# --- The manual page: rendered, and holding what the program says.
command -v man >/dev/null || fail "no man here (scripts/install-deps.sh installs man-db)"
MANWIDTH=200 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" || { cat "$work/man.err"; fail "man -l fails"; }
[ ! -s "$work/man.err" ] || fail "man -l warns: $(cat "$work/man.err")"
# One line of words, as the page's text flows.
rendered=$(tr -s ' \n' '  ' <"$work/man.txt")
listed=$("$program" help | sed -n 's/^  \([a-z][a-z0-9-]*\)  *\(.*[^ ]\) *$/\1\t\2/p')
[ "$(wc -l <<<"$listed")" -ge 9 ] || fail "pellando help lists too few subcommands: $listed"
while IFS=$'\t' read -r name summary; do
  grep -qF -- " $name $summary " <<<"$rendered" || fail "the page does not list $name with its summary '$summary'"
  [ "$name" = help ] && continue
  grep -qF -- " pellando $name " <<<"$rendered" || fail "the page has no section for pellando $name"
  for option in $("$program" help "$name" | sed '/^$/q' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- " $option" <<<"$rendered" || fail "the page does not name $option of pellando $name"
  done
done <<<"$listed"

# --- Completion: the command lines, and what each must offer (every match,
# in order). A line's last word is the one completed.
cp "$examples/cube-deformed.ma" "$examples/cube.obj" "$work/"
cd "$work"
cases=(
  "pellando cr|creases"
  "pellando creases x.obj cube-deformed.ma --mesh |pCubeShape1 pCubeShape1Orig"
  "pellando creases cube.obj cube-deformed.ma --mesh pCubeShape1O|pCubeShape1Orig"
  "pellando creases cube.obj cube-deformed.ma --pr|--preview"
  "pellando creases x.obj cube-deformed.ma --value |"
  "pellando meshes --|--help --json"
  "pellando help sw|swap-vertices"
  "pellando call --library x G|GetCreases GetFile"
  "pellando swap-vertices cube.o|cube.obj"
)
# A stand-in program with a subcommand of its own, and an option of it.
mkdir stand-in
cat >stand-in/pellando <<'EOF'
#!/bin/sh
case "$*" in
  help) printf 'usage: pellando SUBCOMMAND [ARGUMENTS]\n  to-obj            write a scene mesh as OBJ\n  help              explains one\n' ;;
  "help to-obj") printf 'usage: pellando to-obj SCENE.ma OUT.obj [--frobnicate N]\n\nWrites.\n' ;;
esac
EOF
chmod +x stand-in/pellando
stand_in_cases=(
  "pellando to|to-obj"
  "pellando to-obj a.ma b.obj --fr|--frobnicate"
)

sorted() { tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }

# bash_offers PATH LINE: what the bash completion offers for LINE, with PATH.
bash_offers() {
  PATH=$1 bash -c '
    source "$0"
    read -r -a COMP_WORDS <<<"$1"
    case "$1" in *" ") COMP_WORDS+=("") ;; esac
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$1 COMP_POINT=${#1}
    _pellando
    printf "%s\n" "${COMPREPLY[@]}"' "$bash_completion" "$2" 2>&1 | tr '\n' ' '
}
registered=$(bash -c 'source "$0"; complete -p pellando' "$bash_completion" 2>&1)
[ "$registered" = "complete -F _pellando pellando" ] || fail "sourcing the bash completion registers: $registered"
check_offers() {
  local shell=$1 path=$2 case line want got
  shift 2
  for case in "$@"; do
    line=${case%|*} want=$(sorted <<<"${case#*|}")
    if [ "$shell" = bash ]; then got=$(bash_offers "$path" "$line" | sorted); else got=$(sorted <<<"${zsh_got[$zsh_at]}"); zsh_at=$((zsh_at + 1)); fi
    [ "$got" = "$want" ] || fail "$shell completes '$line' with '$got', not '$want'"
  done
}
check_offers bash "$work/prefix/bin:$PATH" "${cases[@]}"
check_offers bash "$work/stand-in:$PATH" "${stand_in_cases[@]}"
shells=bash

if command -v zsh >/dev/null; then
  lines() { local case; for case in "$@"; do printf '%s\n' "${case%|*}"; done; }
  mapfile -t zsh_lines < <(lines "${cases[@]}")
  mapfile -t zsh_got < <(PATH="$work/prefix/bin:$PATH" zsh -f "$here/zsh_complete.zsh" "${zsh_completion%/*}" "${zsh_lines[@]}")
  zsh_at=0
  check_offers zsh - "${cases[@]}"
  mapfile -t zsh_lines < <(lines "${stand_in_cases[@]}")
  mapfile -t zsh_got < <(PATH="$work/stand-in:$PATH" zsh -f "$here/zsh_complete.zsh" "${zsh_completion%/*}" "${zsh_lines[@]}")
  zsh_at=0
  check_offers zsh - "${stand_in_cases[@]}"
  shells="bash and zsh"
else
  echo "zsh is not installed: its completion was not tried (scripts/install-deps.sh installs it)"
fi
echo "ok: man -l renders pellando.1 with $(wc -l <<<"$listed") subcommands; $shells complete $((${#cases[@]} + ${#stand_in_cases[@]})) lines"
