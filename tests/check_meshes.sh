#!/bin/bash
# Choosing the mesh and the crease value, as a user does it: pellando meshes
# (plain and JSON), creases --mesh (a name, a parent's name, PARENT|NAME, an
# unknown or ambiguous name), the refusal of an intermediate object and how
# to get past it, --value (valid and not), --keep and what the report says
# the old statement held.
# usage: check_meshes.sh PATH-STYLE EXAMPLES [EMULATOR...] PROGRAM
#   PATH-STYLE: posix, or windows (paths handed to the program become Z:\...)
set -eu
style=$1 examples=$2
shift 2
pellando=("$@")
. "$(dirname "$0")/program_checks.sh"

cp "$examples/cube.obj" "$examples/cube.ma" "$work/"
obj=$(native "$work/cube.obj")

# examples/cube-deformed.ma: a scene as Maya writes one whose mesh a
# deformer feeds: the cube, then its hidden original (pCubeShape1Orig, ".io"
# yes) with the last edge list, which GetCreases's rule finds. The original
# has old creases on edges 0 (a crease edge of the cube's smoothing groups)
# and 3 (not one).
cp "$examples/cube-deformed.ma" "$work/orig-original.ma"
orig=$(native "$work/orig.ma")
fresh() { cp "$work/orig-original.ma" "$work/orig.ma"; }
fresh

# --- pellando meshes: every mesh node, which one GetCreases writes into.
expect 0 meshes "$orig"
has out '^line +mesh +parent +vertices +edges +creased$' \
  '^ +10 +pCubeShape1 +pCube1 +8 +12 +none$' \
  '^ +41 +pCubeShape1Orig +pCube1 +8 +12 +2 at 1\.9, 5 +intermediate \(hidden\), GetCreases writes here$'
expect 0 meshes "$orig" --json
json 'm = d["meshes"]
assert (d["ok"], d["error"], len(m)) == (True, None, 2), d
assert [(x["name"], x["parent"], x["line"], x["vertices"], x["edges"]) for x in m] == [
    ("pCubeShape1", "pCube1", 10, 8, 12), ("pCubeShape1Orig", "pCube1", 41, 8, 12)], m
assert [(x["creased"], x["crease_values"], x["intermediate"], x["addressed"]) for x in m] == [
    (0, [], False, False), (2, ["1.9", "5"], True, True)], m' || fail "meshes --json: $(cat "$work/out")"
expect 1 meshes "$(native "$work/missing.ma")"
has err '^pellando meshes: the scene cannot be opened or read \(.+\)'
expect 1 meshes "$(native "$work/missing.ma")" --json
json 'assert (d["ok"], d["error"], d["meshes"]) == (False, "scene-unreadable", None), d' || fail "$(cat "$work/out")"
printf '//Maya ASCII 2024 scene\ncreateNode transform -n "empty";\n' >"$work/nothing.ma"
expect 0 meshes "$(native "$work/nothing.ma")"
has out 'has no mesh node$'
# An OBJ mesh is no scene: the words creases has for it, exit status 1.
printf 'v 0 0 0\n' >"$work/mesh.ma"
expect 1 meshes "$(native "$work/mesh.ma")"
has err '^pellando meshes: the scene .*mesh\.ma is an OBJ mesh .*, not a Maya ASCII scene; nothing was done$'
expect 1 meshes "$(native "$work/mesh.ma")" --json
json 'assert (d["ok"], d["error"], d["meshes"]) == (False, "not-a-scene", None), d' || fail "$(cat "$work/out")"

# --- The original found by GetCreases's rule: refused, with the visible mesh
# named and how to choose it; nothing written. --force writes there, as the
# export does, with a warning.
expect 1 creases "$obj" "$orig" --smoothing-groups
has err 'the scene.s mesh "pCubeShape1Orig" is an intermediate object' \
  'visible mesh: "pCubeShape1" under "pCube1", 8 vertices; choose one with --mesh NAME \(or --force writes'
has out '^scene +.*: mesh node "pCubeShape1Orig" \(intermediate\)' '^statement +would replace .*nothing written$'
same "$work/orig.ma" "$work/orig-original.ma"
expect 1 creases "$obj" "$orig" --smoothing-groups --json
json 'assert (d["ok"], d["error"], d["scene_changed"], d["scene_mesh_intermediate"]) == (False, "intermediate-mesh", False, True), d' ||
  fail "$(cat "$work/out")"
same "$work/orig.ma" "$work/orig-original.ma"
cp "$work/orig-original.ma" "$work/orig-export.ma"
expect 0 GetCreases "$obj" 1 "$(native "$work/orig-export.ma")"
expect 0 creases "$obj" "$orig" --smoothing-groups --force
has err 'warning: the scene.s mesh "pCubeShape1Orig" is an intermediate object'
same "$work/orig.ma" "$work/orig-export.ma"
fresh
expect 1 creases "$obj" "$orig" --smoothing-groups --force --strict
has err '--strict: nothing was written'
same "$work/orig.ma" "$work/orig-original.ma"

# --- --mesh: the parent's name finds the visible mesh; the original's own
# name writes into it without --force. Only that node's statement changes.
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCube1 --json
json 'assert (d["ok"], d["scene_mesh_node"], d["scene_mesh_parent"], d["mesh_name"], d["first_line"]) == (True, "pCubeShape1", "pCube1", "pCube1", 37), d
assert (d["old_pairs"], d["old_creased"], d["old_values"], d["warnings"]) == (0, 0, [], []), d' || fail "$(cat "$work/out")"
[ "$(line 37 "$work/orig.ma")" = '  setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 10' ] || fail "no new statement"
[ "$(line 38 "$work/orig.ma")" = ' 0 1000 2 1000 4 1000 5 1000 6 1000 7 1000 8 1000 9 1000 10 1000 11 1000  ;' ] ||
  fail "the visible mesh's statement: $(sed -n 37,38p "$work/orig.ma")"
tr -d '\r' <"$work/orig.ma" | grep -A2 -F 'Index_Data Edge 2 ' | grep -q '3 5 ;' || fail "the original's statement changed"
fresh
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCubeShape1Orig
[ ! -s "$work/err" ] || fail "a named original warned: $(cat "$work/err")"
same "$work/orig.ma" "$work/orig-export.ma"
fresh

# --- A name that names no mesh node, or several: a usage error listing the
# candidates; nothing is read beyond the scene, nothing written.
expect 2 creases "$obj" "$orig" --mesh nothing
has err '^pellando creases: no mesh node of the scene is named "nothing"; its mesh nodes:$' \
  '^  pCube1\|pCubeShape1  \("pCubeShape1" under "pCube1", 8 vertices\)$' \
  '^  pCube1\|pCubeShape1Orig  \("pCubeShape1Orig" under "pCube1", 8 vertices, intermediate\)$'
same "$work/orig.ma" "$work/orig-original.ma"
# Two shapes of one name under two transforms.
sed -e 's/^createNode mesh -n "pCubeShape1Orig" -p "pCube1";/createNode mesh -n "pCubeShape1" -p "pCube2";/' \
  -e '/^\tsetAttr ".io" yes;$/d' "$work/orig-original.ma" >"$work/twins.ma"
cp "$work/twins.ma" "$work/twins-original.ma"
expect 2 creases "$obj" "$(native "$work/twins.ma")" --mesh pCubeShape1
has err '"pCubeShape1" names 2 mesh nodes of the scene; name one as PARENT\|NAME \(or by its own name\):$' \
  '^  pCube2\|pCubeShape1  \("pCubeShape1" under "pCube2", 8 vertices\)$' \
  "^\\(to choose one: --mesh 'pCube1\\|pCubeShape1'\\)$"
same "$work/twins.ma" "$work/twins-original.ma"
# With --json too: each candidate with the PARENT|NAME that names it alone.
expect 2 creases "$obj" "$(native "$work/twins.ma")" --mesh pCubeShape1 --json
json 'assert (d["ok"], d["error"], d["result"]) == (False, "ambiguous-mesh", None), d
assert [c["path"] for c in d["candidates"]] == ["pCube1|pCubeShape1", "pCube2|pCubeShape1"], d' ||
  fail "JSON of an ambiguous name: $(cat "$work/out")"
same "$work/twins.ma" "$work/twins-original.ma"
for name in 'pCube2|pCubeShape1' '|pCube2|pCubeShape1' pCube2; do
  cp "$work/twins-original.ma" "$work/twins.ma"
  expect 0 creases "$obj" "$(native "$work/twins.ma")" --smoothing-groups --mesh "$name" --dry-run --json
  json 'assert (d["scene_mesh_node"], d["scene_mesh_parent"], d["first_line"]) == ("pCubeShape1", "pCube2", 68), d' ||
    fail "--mesh $name: $(cat "$work/out")"
done

# --- --value: the crease value written; anything but a non-negative decimal
# number is a usage error, before anything is read.
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCubeShape1 --value 2.5
has out '^creases +10 written, 0 dropped .*, value 2\.5$'
[ "$(line 38 "$work/orig.ma")" = ' 0 2.5 2 2.5 4 2.5 5 2.5 6 2.5 7 2.5 8 2.5 9 2.5 10 2.5 11 2.5  ;' ] ||
  fail "--value 2.5: $(sed -n 37,38p "$work/orig.ma")"
fresh
for value in abc -1 1e3 .5 5. 2,5 ''; do
  expect 2 creases "$obj" "$orig" --value "$value"
  has err "the crease value \"$value\" is not a non-negative decimal number"
  same "$work/orig.ma" "$work/orig-original.ma"
done
expect 2 creases "$obj" "$orig" --value
has err '--value needs V'

# --- --keep: the original's old crease on edge 3 (no crease edge of the mesh)
# stays with its value; the one on edge 0 gives way to the new value.
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCubeShape1Orig --keep --value 3
has out '^old +2 crease edges, all creased, values 1\.9, 5$' '^kept +1 old crease edge, with its value'
[ "$(line 70 "$work/orig.ma")" = ' 0 3 2 3 3 5 4 3 5 3 6 3 7 3 8 3 9 3 10 3 11 3  ;' ] ||
  fail "--keep: $(sed -n 69,71p "$work/orig.ma")"
fresh
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCubeShape1Orig --keep --dry-run --json
json 'assert (d["keep"], d["kept"], d["statement_pairs"], d["old_pairs"], d["old_values"], d["value"]) == (True, 1, 11, 2, ["1.9", "5"], "1000"), d' ||
  fail "--keep --json: $(cat "$work/out")"
expect 0 creases "$obj" "$orig" --smoothing-groups --mesh pCubeShape1Orig --dry-run --json
json 'assert (d["keep"], d["kept"], d["statement_pairs"], d["old_creased"]) == (False, 0, 10, 2), d' ||
  fail "without --keep: $(cat "$work/out")"
same "$work/orig.ma" "$work/orig-original.ma"

expect 0 help meshes
has out '^usage: pellando meshes SCENE\.ma' '^Example:$'
echo "ok"
