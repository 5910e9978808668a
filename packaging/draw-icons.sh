#!/usr/bin/env bash
# Redraws the committed icons (packaging/icons/hicolor/<N>x<N>/apps/tessary.png and Android's
# android/app/src/main/res/mipmap-*/ic_launcher.png, and assets/icons/window.bmp) with the game's own offscreen renderer. Run it after changing packaging/icons/DrawIcons.cpp or the palette.
#   packaging/draw-icons.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target tessary_draw_icons -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$build/tessary_draw_icons" "$root/packaging/icons/hicolor"
"$build/tessary_draw_icons" --android "$root/android/app/src/main/res"
echo "draw-icons: wrote $(find "$root/packaging/icons/hicolor" -name tessary.png | wc -l) desktop icons and" \
  "$(find "$root/android/app/src/main/res" -name ic_launcher.png | wc -l) Android launcher icons"
# The window's own icon, which the game sets before SDL_image is opened.
python3 "$root/packaging/icons/png-to-bmp.py" "$root/packaging/icons/hicolor/64x64/apps/tessary.png" \
  "$root/assets/icons/window.bmp"
