#!/usr/bin/env bash
# build_libpng_from_source.sh FOLDER CC: fetches Debian's source packages of
# zlib and libpng1.6 and builds both as static libraries with the C compiler
# CC (and CFLAGS and the archiver AR, when set), into FOLDER/{include,lib}.
# Used where Debian ships no libpng for the target (mingw-w64, WebAssembly).
# The sources come through a private apt configuration with deb-src entries
# for the system's own archives, so that the system's sources stay as they
# are. Does nothing when FOLDER holds both already.
set -euo pipefail
folder=$1
cc=$2
[ -f "$folder/lib/libpng16.a" ] && [ -f "$folder/lib/libz.a" ] && exit 0

apt_root=$folder/apt
mkdir -p "$apt_root/sources.list.d" "$apt_root/lists/partial" "$apt_root/cache/archives/partial" \
  "$folder/src" "$folder/include" "$folder/lib"
# The system's Debian archives, for sources instead of packages.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -e "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_root/sources.list.d/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$file" ] && sed -n 's/^deb /deb-src /p' "$file" >"$apt_root/sources.list.d/from-$(basename "$file")"
done
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_root/sources.list.d"
             -o Dir::State::Lists="$apt_root/lists" -o Dir::Cache="$apt_root/cache"
             -o APT::Sandbox::User=root -o Debug::NoLocking=1)
apt-get "${apt_options[@]}" -qq update
# The newest version first; where its archive serves no sources (a
# security archive may not), the newest of each suite in turn.
suites=$(sed -n 's/^Suites://p' "$apt_root"/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n' | grep . || true)
fetch() {
  local package=$1 suite
  (cd "$folder/src" && apt-get "${apt_options[@]}" -qq source "$package" >/dev/null 2>&1) && return
  for suite in $suites; do
    (cd "$folder/src" && apt-get "${apt_options[@]}" -qq source "$package/$suite" >/dev/null 2>&1) && return
  done
  echo "$0: cannot fetch the source package $package" >&2
  return 1
}
fetch zlib
fetch libpng1.6

# Plain compiles of the library sources: their own build systems would
# need more of the target than a cross compiler has.
build() {
  local name=$1 source=$2
  shift 2
  local objects=$folder/src/$name-objects
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "${JOBS:-4}" -I{} \
    "$cc" -O2 ${CFLAGS:-} -I"$folder/include" -I"$source" -c "$source/{}" -o "$objects/{}.o"
  rm -f "$folder/lib/$name.a"
  "${AR:-${cc%gcc*}ar}" rcs "$folder/lib/$name.a" "$objects"/*.o
}

zlib=$(find "$folder/src" -maxdepth 1 -type d -name 'zlib-*' | head -n 1)
cp "$zlib/zlib.h" "$zlib/zconf.h" "$folder/include/"
build libz "$zlib" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c

png=$(find "$folder/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$folder/include/"
build libpng16 "$png" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
echo "built zlib and libpng from $(basename "$zlib") and $(basename "$png") in $folder"
