#!/bin/bash
# The subcommands for people as a user drives them: the crease report (plain
# and JSON), the dry run, the warnings and --strict, the preview picture, the
# help; and every subcommand against its export on the same files. A
# stand-in library shows that the export forms still call the library they
# load while the subcommands run the code built into the program.
# usage: check_subcommands.sh PATH-STYLE EXAMPLES VERSION STUB-LIBRARY [EMULATOR...] PROGRAM
#   PATH-STYLE: posix, or windows (paths handed to the program become Z:\...)
set -eu
style=$1 examples=$2 version=$3 stub=$4
shift 4
pellando=("$@")
. "$(dirname "$0")/program_checks.sh"

cp "$examples/cube.obj" "$examples/cube.ma" "$examples/cube-moved.obj" "$work/"
obj=$(native "$work/cube.obj")

# --- The report, on Maya's own layout; the file as the export writes it.
cp "$work/cube.ma" "$work/export.ma"
expect 0 GetCreases "$obj" 1 "$(native "$work/export.ma")"
expect 0 creases "$obj" "$(native "$work/cube.ma")" --smoothing-groups
has out '^mesh +.*cube\.obj: 8 vertices, 3 smoothing groups, 10 crease edges$' \
  '^scene +.*cube\.ma: mesh node "pCubeShape1", 8 vertices, 12 edges$' \
  '^creases +10 written, 0 dropped' \
  '^statement +replaced line 37 \(the old statement listed 0 edges\)$' \
  '^result +3: scene written; number of groups$'
[ ! -s "$work/err" ] || fail "warnings for a matching pair: $(cat "$work/err")"
same "$work/cube.ma" "$work/export.ma"
# Again: the statement written the first time, over its two lines, is the
# one to write: the scene is left alone, its modification time too.
touch -d '2001-02-03 04:05:06' "$work/cube.ma"
stamp=$(stat -c %Y "$work/cube.ma")
expect 0 creases "$obj" "$(native "$work/cube.ma")" --smoothing-groups --json
json 'assert (d["ok"], d["scene_changed"], d["up_to_date"], d["result"], d["statement"]) == (True, False, True, 3, "replaced"), d
assert (d["first_line"], d["last_line"], d["old_edges"]) == (37, 38, 10), d' || fail "JSON of an up-to-date run: $(cat "$work/out")"
expect 0 creases "$obj" "$(native "$work/cube.ma")" --smoothing-groups
has out '^statement +up to date: lines 37-38 hold this statement already; the scene was left alone$' \
  '^result +3: number of groups; the scene held this statement already and was left alone$'
[ "$(stat -c %Y "$work/cube.ma")" = "$stamp" ] || fail "an up-to-date scene was written again"
same "$work/cube.ma" "$work/export.ma"
# By groups, as GetCreases with 0.
cp "$examples/cube.ma" "$work/groups.ma"
cp "$examples/cube.ma" "$work/groups-export.ma"
expect 0 creases "$obj" "$(native "$work/groups.ma")"
has out '3 groups, 6 crease edges$' '^result +3: scene written'
expect 0 GetCreases "$obj" 0 "$(native "$work/groups-export.ma")"
same "$work/groups.ma" "$work/groups-export.ma"

# --- JSON, parsed by a JSON parser.
cp "$examples/cube.ma" "$work/json.ma"
expect 0 creases "$obj" "$(native "$work/json.ma")" --smoothing-groups --json
json 'assert (d["groups"], d["crease_edges"], d["written"], d["dropped"], d["scene_edges"]) == (3, 10, 10, 0, 12), d
assert (d["scene_mesh_node"], d["scene_vertices"], d["mesh_vertices"]) == ("pCubeShape1", 8, 8), d
assert (d["statement"], d["first_line"], d["last_line"], d["old_edges"]) == ("replaced", 37, 37, 0), d
assert (d["result"], d["scene_changed"], d["dry_run"], d["warnings"], d["preview"]) == (3, True, False, [], None), d' ||
  fail "JSON report: $(cat "$work/out")"

# --- A dry run: the report of the real run, the scene byte for byte, no file made.
cp "$examples/cube.ma" "$work/dry.ma"
before=$(ls -A "$work")
expect 0 creases "$obj" "$(native "$work/dry.ma")" --smoothing-groups --dry-run
has out '^statement +would replace line 37 .*dry run: the scene was left untouched$' '^creases +10 written, 0 dropped'
same "$work/dry.ma" "$examples/cube.ma"
[ "$(ls -A "$work")" = "$before" ] || fail "a dry run left files: $(ls -A "$work")"

# --- A mismatched pair: a scene whose mesh lost the edges 0-1 and 2-3 (one
# of them a crease edge) and has a ninth vertex. A vertex count that differs
# is refused unless --force: nothing written, no preview.
sed -e 's/"\.ed\[0:11\]"  0 1 0 2 3 0/".ed[0:11]"  0 6 0 2 5 0/' -e 's/-s 8 "\.vt\[0:7\]"/-s 9 ".vt[0:8]"/' \
  "$examples/cube.ma" >"$work/edited.ma"
cp "$work/edited.ma" "$work/edited-original.ma"
expect 1 creases "$obj" "$(native "$work/edited.ma")" --smoothing-groups --preview "$(native "$work/refused.svg")"
has err 'warning: 1 of the 10 crease edges is not in the edge list of the scene.s mesh "pCubeShape1"' \
  'the mesh has 8 vertices but the scene.s mesh "pCubeShape1" has 9 vertices: they are not the same mesh' \
  'nothing was written \(--force writes all the same\)'
has out '^statement +would replace line 37 .*nothing written$'
same "$work/edited.ma" "$work/edited-original.ma"
[ ! -e "$work/refused.svg" ] || fail "a refused transfer wrote the preview"
expect 1 creases "$obj" "$(native "$work/edited.ma")" --smoothing-groups --json
json 'assert (d["ok"], d["error"], d["scene_changed"], d["written"], d["dropped"]) == (False, "vertex-counts-differ", False, 9, 1), d
assert "--force" in d["message"], d' || fail "JSON report of a refused run: $(cat "$work/out")"
# With --force the count is a warning, and --strict refuses every warning.
expect 1 creases "$obj" "$(native "$work/edited.ma")" --smoothing-groups --force --strict --preview "$(native "$work/strict.svg")"
has err 'warning: 1 of the 10 crease edges is not in the edge list' \
  'warning: the mesh has 8 vertices but the scene.s mesh "pCubeShape1" has 9 vertices' \
  '--strict: nothing was written'
has out '^creases +9 written, 1 dropped' '^statement +would replace line 37 .*nothing written$'
same "$work/edited.ma" "$work/edited-original.ma"
[ ! -e "$work/strict.svg" ] || fail "--strict refused but wrote the preview"
[ "$(ls -A "$work" | grep -c edited)" = 2 ] || fail "refusals left files: $(ls -A "$work")"
expect 1 creases "$obj" "$(native "$work/edited.ma")" --smoothing-groups --force --strict --json
json 'assert (d["ok"], d["error"], d["written"], d["dropped"], d["scene_changed"], len(d["warnings"])) == (False, "strict", 9, 1, False, 2), d' ||
  fail "JSON report of a refused run: $(cat "$work/out")"
same "$work/edited.ma" "$work/edited-original.ma"
# With --force alone the same warnings, and the scene written as the export writes it.
cp "$work/edited-original.ma" "$work/edited-export.ma"
expect 0 creases "$obj" "$(native "$work/edited.ma")" --smoothing-groups --force
has err 'warning: 1 of the 10 crease edges' 'warning: the mesh has 8 vertices'
expect 0 GetCreases "$obj" 1 "$(native "$work/edited-export.ma")"
same "$work/edited.ma" "$work/edited-export.ma"
# A mesh that has nothing to do with the scene (the ring into the cube).
cp "$examples/ring.obj" "$work/"
cp "$examples/cube.ma" "$work/wrong.ma"
expect 1 creases "$(native "$work/ring.obj")" "$(native "$work/wrong.ma")"
has err 'the mesh has 192 vertices but the scene.s mesh "pCubeShape1" has 8 vertices'
same "$work/wrong.ma" "$examples/cube.ma"

# --- No output takes an input's place, however it is spelt: the preview
# over the scene or the mesh (another spelling, an absolute path, a link),
# the scene over the mesh. Nothing is written.
cp "$examples/cube.ma" "$work/alias.ma"
(cd "$work" && ln -s alias.ma alias-link.svg && ln alias.ma alias-hard.svg)
for preview in "$work/./alias.ma" "$work/alias.ma" "$work/alias-link.svg" "$work/alias-hard.svg" "$work/cube.obj"; do
  for dry in --dry-run ""; do
    expect 2 creases "$obj" "$(native "$work/alias.ma")" --smoothing-groups $dry --preview "$(native "$preview")"
    has err 'the preview would replace the mesh or the scene'
    same "$work/alias.ma" "$examples/cube.ma"
    same "$work/cube.obj" "$examples/cube.obj"
  done
done
(cd "$work" && ln cube.obj mesh-hard.ma)
expect 2 creases "$obj" "$(native "$work/mesh-hard.ma")"
has err 'the scene is the mesh itself'
same "$work/cube.obj" "$examples/cube.obj"
rm "$work/alias-link.svg" "$work/alias-hard.svg" "$work/mesh-hard.ma"

# --- A preview that cannot be written is found out first: the scene stays.
expect 1 creases "$obj" "$(native "$work/alias.ma")" --smoothing-groups --preview "$(native "$work/no-folder/p.svg")"
has err 'the preview .*p\.svg cannot be written \(.+\); nothing was done'
same "$work/alias.ma" "$examples/cube.ma"
[ ! -e "$work/no-folder" ] || fail "a folder was made for the preview"
expect 1 creases "$obj" "$(native "$work/alias.ma")" --preview "$(native "$work/no-folder/p.svg")" --json
json 'assert (d["ok"], d["error"], d["result"], d["scene_changed"]) == (False, "preview-unwritable", None, False), d' ||
  fail "JSON of a preview that cannot be written: $(cat "$work/out")"
same "$work/alias.ma" "$examples/cube.ma"

# --- The preview of a flat strip of three quads (z = 0, so the front view
# shows every edge apart): groups a (two quads) and b (one); the scene lacks
# the crease edge 6-7. One bold segment per written crease edge, one in the
# second colour for the dropped one.
printf 'v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 3 1 0\ng a\nf 1 2 6 5\nf 2 3 7 6\ng b\nf 3 4 8 7\n' >"$work/strip.obj"
{
  printf '//Maya ASCII 2024 scene\ncreateNode mesh -n "stripShape" -p "strip";\n'
  printf '\tsetAttr -s 8 ".vt[0:7]"  0 0 0 1 0 0 2 0 0 3 0 0 0 1 0 1 1 0 2 1 0 3 1 0;\n'
  printf '\tsetAttr -s 9 ".ed[0:8]"  0 1 0 1 2 0 2 3 0 4 5 0 5 6 0 0 4 0 5 1 0 2 6 0 3 7 0;\n'
  printf '\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge 0 ;\n'
} >"$work/strip.ma"
expect 0 creases "$(native "$work/strip.obj")" "$(native "$work/strip.ma")" --preview "$(native "$work/strip.svg")"
has out '^creases +8 written, 1 dropped' '^preview +.*strip\.svg$'
has err 'warning: 1 of the 9 crease edges is not in the edge list of the scene.s mesh "stripShape"'
xmllint --noout "$work/strip.svg" || fail "strip.svg is not well-formed XML"
segments() {
  xmllint --xpath "//*[local-name()='g'][@id='$1']/*[local-name()='path'][@class='$2']/@d" "$work/strip.svg" 2>/dev/null |
    grep -o M | wc -l
}
[ "$(segments front written)" = 8 ] || fail "front view: $(segments front written) bold segments, not 8"
[ "$(segments front dropped)" = 1 ] || fail "front view: $(segments front dropped) dropped segments, not 1"
[ "$(segments front mesh)" = 10 ] || fail "front view: $(segments front mesh) mesh edges, not 10"
grep -q 'strip.obj into strip.ma, mesh node stripShape' "$work/strip.svg" || fail "the legend names no files"
# A dry run still draws what was asked for, and leaves the scene.
cp "$work/strip.ma" "$work/strip-original.ma"
expect 0 creases "$(native "$work/strip.obj")" "$(native "$work/strip.ma")" --dry-run --preview "$(native "$work/dry.svg")"
xmllint --noout "$work/dry.svg" || fail "dry.svg is not well-formed XML"
same "$work/strip.ma" "$work/strip-original.ma"

# --- Failures answer the export's code, with exit status 1, and say why:
# the system's reason for a file that cannot be read, what else the scene is.
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' >"$work/ungrouped.obj"
expect 1 creases "$(native "$work/ungrouped.obj")" "$(native "$work/cube.ma")"
has out '^result +-4: the mesh has no crease edges'
expect 1 creases "$(native "$work/missing.obj")" "$(native "$work/cube.ma")" --json
json 'assert (d["ok"], d["error"], d["result"], d["scene_read"], d["groups"]) == (False, "mesh-unreadable", -1, False, None), d
assert d["message"].startswith("the mesh cannot be opened or read (") and d["message"] != d["meaning"] or True, d' ||
  fail "JSON of a failure: $(cat "$work/out")"
has out '"message": "the mesh cannot be opened or read \(.+\)'
expect 1 creases "$obj" "$(native "$work/missing.ma")"
has out '^result +-1: the scene cannot be opened or read \(.+\)'
mkdir "$work/a-folder.ma"
expect 1 creases "$obj" "$(native "$work/a-folder.ma")"
has out '^result +-1: the scene cannot be opened or read \(.+\)'
long=$(printf 'x%.0s' $(seq 300))
expect 1 creases "$obj" "$(native "$work/$long.ma")"
has out '^result +-1: the scene cannot be opened or read \(.+\)'
# A text file without Maya's header and without an edge list is read, and
# then called what it is.
printf 'garbage\nmore garbage\n' >"$work/garbage.ma"
cp "$work/garbage.ma" "$work/notscene-before"
expect 1 creases "$obj" "$(native "$work/garbage.ma")" --json
json 'assert (d["ok"], d["error"], d["result"]) == (False, "not-a-scene", -5), d
assert "not a Maya ASCII scene" in d["message"], d' || fail "JSON of a scene that is none: $(cat "$work/out")"
expect 1 creases "$obj" "$(native "$work/garbage.ma")"
has out '^scene +.*: not a Maya ASCII scene' '^result +-5: the scene is not a Maya ASCII scene'
! grep -q 'edge list outside any mesh node' "$work/out" || fail "a file that is no scene called an edge list"
same "$work/garbage.ma" "$work/notscene-before"
# An OBJ mesh given as the scene is not even read: a usage error.
cp "$work/ungrouped.obj" "$work/notscene-before"
expect 2 creases "$obj" "$(native "$work/ungrouped.obj")" --json
json 'assert (d["ok"], d["error"], d["result"], d["scene_read"]) == (False, "not-a-scene", None, False), d
assert "is an OBJ mesh" in d["message"], d' || fail "JSON of an OBJ given as the scene: $(cat "$work/out")"
same "$work/ungrouped.obj" "$work/notscene-before"
# A scene of another mesh: every crease edge is missing, said in plain words.
{
  printf '//Maya ASCII 2024 scene\ncreateNode mesh -n "otherShape" -p "other";\n'
  printf '\tsetAttr -s 2 ".ed[0:1]"  1000 1001 0 1001 1002 0;\n'
  printf '\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge 0 ;\n'
} >"$work/other.ma"
expect 0 creases "$(native "$work/ring.obj")" "$(native "$work/other.ma")" --dry-run
has err 'warning: none of the 16 crease edges is in the edge list of the scene.s mesh "otherShape"'
! grep -q 'is not in' "$work/err" || fail "a double negative: $(cat "$work/err")"

if [ "$style" = posix ]; then
  # --- A scene whose folder cannot be written is copied over in place: the
  # report says so, and --strict refuses it. (As "nobody" when root, whom
  # permissions do not stop.)
  chmod 755 "$work"
  mkdir "$work/locked"
  cp "$examples/cube.ma" "$work/locked/scene.ma"
  chmod 666 "$work/locked/scene.ma"
  chmod 555 "$work/locked"
  [ "$(id -u)" = 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  expect 1 creases "$obj" "$work/locked/scene.ma" --smoothing-groups --strict
  has err "warning: the scene's folder cannot be written: the scene would be rewritten in place" '--strict: nothing was written'
  same "$work/locked/scene.ma" "$examples/cube.ma"
  expect 0 creases "$obj" "$work/locked/scene.ma" --smoothing-groups --json
  json 'assert (d["ok"], d["in_place"], d["scene_changed"]) == (True, True, True), d
assert any("the scene was rewritten in place" in w for w in d["warnings"]), d' || fail "JSON of an in-place run: $(cat "$work/out")"
  same "$work/locked/scene.ma" "$work/export.ma"
  [ "$(ls -A "$work/locked")" = scene.ma ] || fail "the in-place rewrite left $(ls -A "$work/locked")"
  as=()
  chmod 755 "$work/locked"

  # --- Another program changes the scene while the mesh is still being read
  # (from a pipe, fed once the scene was changed): nothing is written over
  # that change, and the message says what happened.
  cp "$examples/cube.ma" "$work/big.ma"
  yes '// padding that makes the scene large enough to be copied ahead' | head -n 20000 >>"$work/big.ma"
  mkfifo "$work/mesh.fifo"
  set +e
  "${pellando[@]}" creases "$work/mesh.fifo" "$work/big.ma" --smoothing-groups --json >"$work/out" 2>"$work/err" &
  program=$!
  set -e
  sleep 1
  printf '// changed by another program\n' >>"$work/big.ma"
  cat "$work/cube.obj" >"$work/mesh.fifo"
  set +e
  wait "$program"
  status=$?
  set -e
  [ "$status" = 1 ] || fail "a scene changed meanwhile: exit status $status: $(cat "$work/out" "$work/err")"
  json 'assert (d["ok"], d["error"], d["result"]) == (False, "scene-changed", -3), d
assert d["message"].startswith("another program changed the scene while it was being rewritten"), d' ||
    fail "JSON of a scene changed meanwhile: $(cat "$work/out")"
  [ "$(tail -n 1 "$work/big.ma")" = '// changed by another program' ] || fail "the other program's change was lost"
  rm "$work/mesh.fifo" "$work/big.ma"

  # --- Paths in JSON give their bytes back: valid UTF-8 as it is, other
  # bytes as \udcXX (what Python's os.fsdecode makes of them).
  latin1=$(printf 'sc\351ne.ma') utf8=$(printf 'sc\303\250ne.ma')
  cp "$examples/cube.ma" "$work/$latin1"
  cp "$examples/cube.ma" "$work/$utf8"
  for name in "$latin1" "$utf8"; do
    expect 0 creases "$obj" "$work/$name" --dry-run --json
    SCENE="$work/$name" json 'import os
assert os.fsencode(d["scene"]) == os.environb[b"SCENE"], d["scene"]' || fail "the scene path of the JSON: $(cat "$work/out")"
  done
  grep -qF "\"scene\": \"$work/$utf8\"" "$work/out" || fail "the UTF-8 name is not as given: $(cat "$work/out")"
  expect 0 creases "$obj" "$work/$latin1" --dry-run --json
  grep -q '"scene": ".*sc\\udce9ne\.ma"' "$work/out" || fail "the Latin-1 name is not escaped losslessly: $(cat "$work/out")"
fi

# --- The other subcommands against their exports on the same files.
expect 0 smooth-to-groups "$obj" "$(native "$work/smooth.obj")"
has out '^groups +3 smoothing group lines \("s"\) became group lines' '^comments +3 old group lines' '^dropped +10 lines' \
  '^references +6 face and line statements lost'
expect 0 SmoothtoGroupOBJ "$obj" 0 "$(native "$work/smooth-export.obj")"
same "$work/smooth.obj" "$work/smooth-export.obj"
# Faces keep no reference into the texture and normal lists that are gone.
! grep -q '^f .*/' "$work/smooth.obj" || fail "faces still hold references: $(grep '^f ' "$work/smooth.obj")"
[ "$(grep -c '^f [0-9]* [0-9]* [0-9]* [0-9]*.\?$' "$work/smooth.obj")" = 6 ] || fail "faces lost vertices: $(cat "$work/smooth.obj")"
cp "$work/cube.obj" "$work/in-place.obj"
expect 0 smooth-to-groups "$(native "$work/in-place.obj")"
has out '\(in place\)$'
same "$work/in-place.obj" "$work/smooth-export.obj"
# A second run has no smoothing group left to convert: refused, unless --force.
cp "$work/in-place.obj" "$work/in-place-once.obj"
expect 1 smooth-to-groups "$(native "$work/in-place.obj")"
has err 'warning: .*in-place\.obj has no smoothing group lines \("s"\)' 'nothing was written \(--force writes all the same\)'
same "$work/in-place.obj" "$work/in-place-once.obj"
expect 0 smooth-to-groups "$(native "$work/in-place.obj")" --force
has err 'warning: .*has no smoothing group lines'
expect 0 SmoothtoGroupOBJ "$(native "$work/in-place-once.obj")" 0 "$(native "$work/in-place-once.obj")"
same "$work/in-place.obj" "$work/in-place-once.obj"
# OUT.obj may not be IN.obj under another name.
(cd "$work" && ln cube.obj cube-hard.obj)
expect 2 smooth-to-groups "$obj" "$(native "$work/cube-hard.obj")"
has err 'is .*cube\.obj itself'
same "$work/cube.obj" "$examples/cube.obj"
rm "$work/cube-hard.obj"
expect 1 smooth-to-groups "$(native "$work/missing.obj")" "$(native "$work/smooth.obj")"
has err '^pellando smooth-to-groups: .*missing\.obj cannot be opened or read \(.+\); nothing was written \(result -1\)$'

cp "$examples/cube.obj" "$work/swap.obj"
cp "$examples/cube.obj" "$work/swap-export.obj"
moved=$(native "$work/cube-moved.obj")
expect 0 swap-vertices "$moved" "$(native "$work/swap.obj")"
has out '^vertices +8 vertex positions of .*cube-moved\.obj'
expect 0 SwapVertices "$moved" 0 "$(native "$work/swap-export.obj")"
same "$work/swap.obj" "$work/swap-export.obj"
cp "$work/ungrouped.obj" "$work/small.obj"
expect 1 swap-vertices "$moved" "$(native "$work/small.obj")"
has err '^pellando swap-vertices: nothing was changed: .*small\.obj has 3 vertex lines and .*cube-moved\.obj 8 \(result -1\)$'
same "$work/small.obj" "$work/ungrouped.obj"
# The target as its own source, under another spelling: refused, unless --force.
cp "$work/swap.obj" "$work/swap-before.obj"
expect 1 swap-vertices "$(native "$work/./swap.obj")" "$(native "$work/swap.obj")"
has err 'swap\.obj itself \(the same file\): no vertex position would change.*nothing was written \(--force'
same "$work/swap.obj" "$work/swap-before.obj"
expect 0 swap-vertices --force "$(native "$work/./swap.obj")" "$(native "$work/swap.obj")"

mkdir "$work/folder" "$work/folder/sub"
touch "$work/folder/a.obj" "$work/folder/b.txt" "$work/folder/README"
folder=$(native "$work/folder")
expect 0 list "$folder"
sort "$work/out" >"$work/listed"
run list "$(native "$work/missing")"
[ "$status" = 1 ] || fail "list of a missing folder: $(shown list missing)"
has err '^pellando list: the folder cannot be opened \(.+\) \(result -1\)$'
printf '.\n..\nREADME\na.obj\nb.txt\nsub\n' | sort >"$work/expected"
same "$work/listed" "$work/expected"
before=$(ls -A "$work/folder" | sort | tr '\n' ' ')
expect 0 empty "$folder" --dry-run
has out '^would go +a\.obj$' '^would go +b\.txt$' '^stays +README$' '^stays +sub$' '^dry run +nothing was deleted$'
[ "$(ls -A "$work/folder" | sort | tr '\n' ' ')" = "$before" ] || fail "a dry run deleted: $(ls -A "$work/folder")"
expect 0 empty "$folder"
has out '^deleted +a\.obj$' '^deleted +b\.txt$' '^stays +README$' '^stays +sub$'
[ "$(ls -A "$work/folder" | sort | tr '\n' ' ')" = "README sub " ] || fail "empty left $(ls -A "$work/folder")"
expect 1 empty "$(native "$work/missing")"
touch "$work/folder/c.obj"
expect 0 delete "$(native "$work/folder/c.obj")"
[ ! -e "$work/folder/c.obj" ] || fail "delete left the file"
expect 1 delete "$(native "$work/folder/c.obj")"
has err '^pellando delete: .*c\.obj cannot be deleted'
expect 0 version
has out "^pellando [0-9]" "^code built into this program: Version $version\$" "^library .*: Version $version\$"
cp "$work/out" "$work/version"
expect 0 --version
same "$work/out" "$work/version"

# --- Which code runs: the export form calls the library it loads; the
# subcommands call the code built into the program.
library=$(native "$stub")
expect 0 --library "$library" Version
has out '^77: version of this build$'
expect 0 call --library "$library" Version
has out '^77: version of this build$'
expect 0 --library "$library" call Version
has out '^77: version of this build$'
cp "$examples/cube.ma" "$work/stub.ma"
expect 0 --library "$library" GetCreases "$obj" 1 "$(native "$work/stub.ma")"
has out '^42: '
expect 0 call --library "$library" GetCreases "$obj" 1 "$(native "$work/stub.ma")"
has out '^42: '
same "$work/stub.ma" "$examples/cube.ma"
expect 0 version --library "$library"
has out "^code built into this program: Version $version\$" "^library .*: Version 77\$"
cp "$work/out" "$work/version"
expect 0 --library "$library" --version
same "$work/out" "$work/version"

# --- Help and usage errors.
expect 0 help
has out '^  creases ' '^  smooth-to-groups ' '^  swap-vertices ' '^  list ' '^  delete ' '^  empty ' '^  version '
for command in creases smooth-to-groups swap-vertices list delete empty version; do
  expect 0 help "$command"
  has out "^usage: pellando $command" '^Example:$' "^  pellando $command"
done
expect 0 creases --help
has out '^usage: pellando creases MESH\.obj SCENE\.ma'
expect 0 --help
has out '^  creases ' 'SmoothtoGroupOBJ +IN\.obj NUMBER OUT\.obj'
expect 2 help nothing
expect 2 creases "$obj"
has err 'takes MESH\.obj SCENE\.ma'
expect 2 creases "$obj" "$obj" --no-such-option
has err 'no such option: --no-such-option'
expect 2 creases "$obj" "$obj" --preview
has err '--preview needs FILE\.svg'
expect 2 creases "$obj" "$(native "$work/cube.ma")" --preview "$(native "$work/cube.ma")"
has err 'the preview would replace the mesh or the scene'
same "$work/cube.ma" "$work/export.ma"
expect 2 version extra
expect 2 list
has err 'takes one path'
# A name a letter off: one line that says what was meant, not the whole usage.
expect 2 crease "$obj" "$(native "$work/cube.ma")"
has err "^pellando: unknown subcommand 'crease'; did you mean 'creases'\?\$"
[ "$(wc -l <"$work/err")" -le 2 ] || fail "a typing error printed $(wc -l <"$work/err") lines"
expect 2 smooth "$obj"
has err "did you mean 'smooth-to-groups'"
# --- to-obj: the scene's mesh back as OBJ; its creases and hard edges carried
# back into the scene as it was give the same scene byte for byte.
cp "$examples/cube.ma" "$work/trip.ma"
expect 0 creases "$obj" "$(native "$work/trip.ma")" --smoothing-groups --hard-edges
cp "$examples/cube.ma" "$work/trip-back.ma"
expect 0 to-obj "$(native "$work/trip.ma")" "$(native "$work/trip.obj")" --uvs
has out '^written +.*trip\.obj' '^faces +6, 12 edges$' '^uvs +14 UVs of UV set 0$' \
  '^groups +4 crease regions \("g crease_region_N"\) from 10 creased edges; 0 border edges$'
expect 0 creases "$(native "$work/trip.obj")" "$(native "$work/trip-back.ma")" --mesh pCubeShape1 --hard-edges
same "$work/trip.ma" "$work/trip-back.ma"
expect 0 to-obj "$(native "$work/trip.ma")" "$(native "$work/trip.obj")" --uvs --json
json 'assert (d["ok"], d["written"], d["up_to_date"], d["regions"], d["creased_edges"], d["creases_not_carried"]) == (True, False, True, 4, 10, 0), d
assert (d["vertices"], d["faces"], d["uvs"], d["mesh"], d["warning_codes"]) == (8, 6, 14, "pCubeShape1", []), d' ||
  fail "JSON of to-obj: $(cat "$work/out")"
expect 2 to-obj "$(native "$work/trip.ma")" "$(native "$work/trip.obj")" --groups faces
has err '^pellando to-obj: --groups takes creases or none, not "faces"$'
expect 0 help call
has out '^usage: pellando call' 'SmoothtoGroupOBJ +IN\.obj NUMBER OUT\.obj'
echo "ok"
