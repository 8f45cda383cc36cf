#!/usr/bin/env bash
# Records the real back-end's uasset_diff replies that the view tests read.
# Usage: ui/uasset/testdata/record-replies.sh <folder of real Unreal packages>
# Commits packages of that folder into a temporary repository (read in place, never
# kept) and runs the command through build/tests/invoke_command (built by scripts/build).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
packages="$(cd "$1" && pwd)"
repo="$(mktemp -d)"
trap 'rm -rf "$repo"' EXIT
git -C "$repo" init -q
git -C "$repo" config user.email test@example.invalid
git -C "$repo" config user.name Test
mkdir -p "$repo/Content"
commit() { cp "$packages/$1" "$repo/Content/$2"; git -C "$repo" add -A; git -C "$repo" commit -qm "$3"; }
commit ue4.27/TestActorBP.uasset BP_Hero.uasset "Add hero Blueprint"
commit ue4.27/TestMaterial.uasset M_Base.uasset "Add base material"
commit ue5.7/BP_FirstPersonCharacter.uasset BP_Hero.uasset "Rebuild hero on the first-person template"
record() {
  "$root/build/tests/invoke_command" uasset_diff "$2" | tail -n 1 |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const r=JSON.parse(s);if(!r.ok)throw new Error(r.value);process.stdout.write(JSON.stringify(r.value,null,1)+"\n")})' \
    > "$here/$1"
}
record blueprint-diff.json "{\"repoPath\":\"$repo\",\"filePath\":\"Content/BP_Hero.uasset\",\"oldRev\":\"HEAD~1\",\"newRev\":\"HEAD\"}"
record material-new.json "{\"repoPath\":\"$repo\",\"filePath\":\"Content/M_Base.uasset\",\"oldRev\":\"HEAD~2\",\"newRev\":\"HEAD~1\"}"
