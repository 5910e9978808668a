#!/usr/bin/env bash
# The Android skeleton cannot be built on this machine (no SDK, no NDK), so what can go wrong
# without anyone noticing is drift: names that must agree between Gradle, the manifest, the Java
# activity, the JNI entry, the native CMake and the desktop build, and the plan in
# docs/ANDROID.md. This checks each of those agreements.
#   android-skeleton-test.sh SOURCE_DIR
set -euo pipefail
src="$(cd "${1:?usage: android-skeleton-test.sh SOURCE_DIR}" && pwd)"
android="$src/android"
app="$android/app"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The native build compiles the desktop build's folders, in the same order.
desktop_modules="$(sed -n 's/^set(tessary_folders \(.*\))$/\1/p' "$src/cmake/Layers.cmake")"
android_modules="$(sed -n 's/^set(TESSARY_MODULES \(.*\))$/\1/p' "$app/jni/CMakeLists.txt")"
[ -n "$desktop_modules" ] || fail "found no tessary_folders in cmake/Layers.cmake"
[ "$desktop_modules" = "$android_modules" ] ||
  fail "android/app/jni/CMakeLists.txt builds '$android_modules', the desktop builds '$desktop_modules'"
for module in $android_modules; do
  [ -d "$src/$module" ] || fail "the native build names the folder $module, which does not exist"
done

# The package: Gradle's namespace and application id, the manifest's activity, the Java file.
namespace="$(sed -n "s/^ *namespace '\(.*\)'$/\1/p" "$app/build.gradle")"
application="$(sed -n "s/^ *applicationId '\(.*\)'$/\1/p" "$app/build.gradle")"
[ -n "$namespace" ] && [ "$namespace" = "$application" ] || fail "namespace '$namespace' and applicationId '$application' differ"
activity="$(sed -n 's/.*android:name="\([A-Za-z0-9_.]*Activity\)".*/\1/p' "$app/src/main/AndroidManifest.xml")"
[ "${activity%.*}" = "$namespace" ] || fail "the manifest's activity $activity is not in the package $namespace"
class="${activity##*.}"
java="$app/src/main/java/$(tr . / <<<"$activity").java"
if [ -f "$java" ]; then
  grep -q "^package ${activity%.*};" "$java" || fail "$java does not declare the package ${activity%.*}"
  grep -q "class $class extends SDLActivity" "$java" || fail "$class does not extend SDL's activity"
else
  fail "the manifest's activity $activity has no source $java"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$app/src/main/AndroidManifest.xml" || fail "the manifest is not well-formed XML"
else
  echo "note: xmllint is not installed; the manifest's XML was not parsed"
fi
grep -q 'android.permission.INTERNET' "$app/src/main/AndroidManifest.xml" ||
  fail "the manifest does not ask for the network the region check needs"

# The native library SDL's activity loads last is the one the native CMake builds.
if [ -f "$java" ]; then
  last_library="$(grep -o '"[A-Za-z0-9_]*"}' "$java" | tr -d '"}' | tail -n 1)"
  grep -q "^add_library($last_library SHARED" "$app/jni/CMakeLists.txt" ||
    fail "the activity loads '$last_library' last, which android/app/jni/CMakeLists.txt does not build"
  # Every native method of the activity has its JNI entry, named as the JVM looks it up.
  for method in $(sed -n 's/.*native [a-z]* \([A-Za-z0-9_]*\)(.*/\1/p' "$java"); do
    entry="Java_$(tr . _ <<<"$activity")_$method"
    grep -rq "$entry" "$app/jni/src" || fail "no JNI entry $entry in android/app/jni/src"
  done
fi
for file in $(grep -o 'src/[A-Za-z0-9_/]*\.cpp' "$app/jni/CMakeLists.txt"); do
  [ -f "$app/jni/$file" ] || fail "android/app/jni/CMakeLists.txt names $file, which does not exist"
done
grep -q 'int SDL_main(' "$app/jni/src/AndroidMain.cpp" || fail "AndroidMain.cpp has no SDL_main"

# The SDL sources are where the plan says to unpack them: Gradle resolves the path from android/.
sdl_sources="$(sed -n 's/^tessary.sdlSources=\(.*\)$/\1/p' "$android/gradle.properties")"
resolved="$(realpath -m "$android/$sdl_sources")"
[ "$resolved" = "$android/third_party" ] ||
  fail "gradle.properties puts the SDL sources in $resolved, the plan and android/.gitignore in $android/third_party"
grep -qF '`android/third_party/`' "$src/docs/ANDROID.md" || fail "docs/ANDROID.md does not say to unpack into android/third_party/"
grep -qx 'third_party/' "$android/.gitignore" || fail "android/.gitignore does not keep android/third_party/ out"

# The NDK has no libcurl: no source the native build compiles may include its header. The
# stand-ins written for Android compile here as they would there (they need neither SDL nor JNI).
while IFS= read -r file; do
  relative="${file#"$src"/}"
  name="$(basename "$relative" .cpp)"
  case "$relative" in
    *.cpp) grep -q "EXCLUDE REGEX .*$name" "$app/jni/CMakeLists.txt" ||
      fail "the native build compiles $relative, which includes libcurl's header" ;;
  esac
done < <(grep -rlE '#include (<curl/|"engine/net/CurlLibrary.h")' $(sed -n 's/^set(TESSARY_MODULES \(.*\))$/\1/p' "$app/jni/CMakeLists.txt" | sed "s|[^ ]*|$src/&|g"))
compiler="${CXX:-c++}"
if command -v "$compiler" >/dev/null; then
  "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Wno-missing-field-initializers -I"$src" \
    "$app/jni/src/AndroidWebRequest.cpp" || fail "android/app/jni/src/AndroidWebRequest.cpp does not compile"
else
  echo "note: no C++ compiler ($compiler); the Android stand-ins were not compiled"
fi

# The APK's assets are the desktop's assets folder.
assets_dir="$(sed -n "s/^ *assets.srcDirs = \['\(.*\)'\]$/\1/p" "$app/build.gradle")"
[ -n "$assets_dir" ] && [ -f "$app/$assets_dir/fonts/Quicksand-Bold.ttf" ] ||
  fail "assets.srcDirs '$assets_dir' is not the game's assets folder"

# The launcher icon the manifest names exists for every density, at 48 dp.
icon="$(sed -n 's/.*android:icon="@mipmap\/\([a-z_]*\)".*/\1/p' "$app/src/main/AndroidManifest.xml")"
for entry in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  png="$app/src/main/res/mipmap-${entry%%:*}/$icon.png"
  if [ -f "$png" ]; then
    header="$(od -An -tx1 -N24 "$png" | tr -d ' \n')"
    [ "$((16#${header:32:8}))" = "${entry##*:}" ] || fail "$png is not ${entry##*:} pixels wide"
  else
    fail "no launcher icon $png"
  fi
done

# The plan names every file of the skeleton (icons by their pattern).
doc="$src/docs/ANDROID.md"
while IFS= read -r file; do
  relative="android/${file#"$android"/}"
  case "$relative" in
    android/app/src/main/res/mipmap-*/*) relative='android/app/src/main/res/mipmap-*/ic_launcher.png' ;;
  esac
  grep -qF "\`$relative\`" "$doc" || fail "docs/ANDROID.md does not describe $relative"
done < <(find "$android" -type f ! -path '*/third_party/*' ! -path '*/.gradle/*' ! -path '*/build/*')

[ "$failures" -eq 0 ] || { echo "$failures disagreement(s) in the Android skeleton" >&2; exit 1; }
echo "the Android skeleton agrees with the desktop build and with docs/ANDROID.md"
