#!/usr/bin/env bash
# The layers as includes: each folder under src/ may include only the folders below it. A lower
# library that must reach a higher one declares a small interface of its own instead
# (docs/CONVENTIONS.md). Prints every include that points up, and fails if there is one.
set -euo pipefail
src=${1:?usage: check_includes.sh SRC_DIR}

# folder: the game folders it may include besides platform/ and itself.
declare -A allowed=(
  [platform]=""
  [art]=""
  [state]=""
  [aquarium]="state"
  [timers_ads]="state aquarium"
  [shop]="state aquarium timers_ads"
  [extras]="state aquarium timers_ads shop"
  [scenes]="state aquarium timers_ads shop extras art"
  [app]="scenes art"
)
game_folders="art state aquarium timers_ads shop extras scenes app"

# Until the renderer is handed its looks, it still draws on art/.
known_upward='^src/platform/sdl/(renderer\.cpp):[0-9]+:#include "art/'

bad=0
for folder in "${!allowed[@]}"; do
  [[ -d "$src/$folder" ]] || continue
  for target in $game_folders; do
    [[ "$target" == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    while IFS= read -r hit; do
      rel=${hit#"$src/"}
      [[ "src/$rel" =~ $known_upward ]] && continue
      echo "src/$rel: $folder may not include $target/"
      bad=1
    done < <(grep -rnE "^#include \"$target/" "$src/$folder" --include='*.h' --include='*.cpp' || true)
  done
done
exit $bad
