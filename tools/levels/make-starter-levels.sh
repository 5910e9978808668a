#!/ usr / bin / env bash
#Regenerates the starter level files from fixed seeds, so the set can be rebuilt exactly.
#usage : tools / levels / make - starter - levels.sh TESSARY_LEVELS_BINARY[ASSETS_DIR]
set - euo pipefail tool = $1 assets = ${2 : -$(dirname "$0") /../../ assets} stamp = 2025.1
#pack type rows columns pieces blocks min - size(one line per level)
    make_pack() {
  local pack = $1 type = $2 shift 2 mkdir - p "$assets/levels/$pack" local n =
                             0 while read - r rows columns pieces blocks minsize;
  do
    [ -z "$rows" ] && continue
    n=$((n + 1))
    local file
    file=$(printf '%s/levels/%s/%02d.txt' "$assets" "$pack" "$n")
    "$tool" generate --type "$type" --rows "$rows" --columns "$columns" --pieces "$pieces" --blocks "$blocks" \
      --min-size "$minsize" --seed "$((n * 101 + ${#pack}))" --timestamp "$stamp-$pack-$n" "$file"
  done
}

make_pack squares_basics square
    << 'LEVELS' 3 3 2 0 3 3 3 3 0 2 3 4 3 0 3 4 4 3 0 4 4 4 4 0 3 4 5 4 0 4 5 5 4 0 5 5 5 5 0 4 5 5 6 0 3 6 6 6 0 5 LEVELS

           make_pack squares_blocks square
    << 'LEVELS' 5 5 4 2 4 5 5 5 3 3 5 6 5 2 4 6 6 6 3 4 6 6 7 4 3 6 6 8 2 3 7 6 8 3 4 7 7 9 4 4 7 7 10 3 3 8 7 11 4 3 LEVELS

           make_pack triangles_basics triangle
    << 'LEVELS' 2 3 2 0 3 2 5 2 0 4 2 5 3 0 3 3 5 3 0 4 3 7 3 0 5 3 7 4 0 4 4 7 4 0 5 4 7 5 0 4 4 9 5 0 5 4 9 6 0 4 LEVELS

           make_pack triangles_sharp triangle
    << 'LEVELS' 4 9 5 2 5 5 9 6 2 5 5 9 7 3 4 5 11 7 2 5 6 11 8 3 5 6 11 9 2 4 6 13 9 4 5 7 13 10 3 5 LEVELS

               make_pack hexagons_rows hexagon -
           vertical
    << 'LEVELS' 3 3 2 0 3 3 3 3 0 2 3 4 3 0 3 4 4 3 0 4 4 4 4 0 3 4 5 4 0 4 5 5 5 0 4 5 5 5 2 4 5 6 6 1 4 6 6 7 2 4 LEVELS

               make_pack hexagons_columns hexagon -
           horizontal
    << 'LEVELS' 3 3 2 0 3 3 4 3 0 3 4 4 3 0 4 4 4 4 0 3 4 5 4 1 4 5 5 5 0 4 5 5 6 2 3 5 6 6 2 4 6 6 7 3 4 6 7 8 2 4 LEVELS
