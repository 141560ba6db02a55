#!/bin/bash
# Installs the program into a temporary prefix and checks what the desktop reads from it: the
# menu entry, the software-centre metadata, the list files' type (by name and by content), the
# manual pages and the shell completion of splicewell-join.
# Usage: desktop_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

desktop-file-validate "$share/applications/splicewell.desktop" || fail "the desktop entry does not validate"
grep -q '^Exec=splicewell %F$' "$share/applications/splicewell.desktop" || fail "the desktop entry does not pass files"
# Only list files: claiming audio and video types made Splicewell their default where no player
# was installed, and its Play command then opened Splicewell again.
grep -qx 'MimeType=application/x-splicewell-list;' "$share/applications/splicewell.desktop" \
  || fail "the desktop entry must claim list files, and only them"
appstreamcli validate --no-net "$share/metainfo/com.corvane.Splicewell.metainfo.xml" >/dev/null \
  || fail "the AppStream metadata does not validate"

# The list type: by its name, and by its first line when the name does not say.
update-mime-database "$share/mime" >/dev/null
printf 'SWL List v1.0\r\n<WMA>\r\n' > "$prefix/party.swl"
printf 'SWL List v1.0\r\n<WMV>\r\n' > "$prefix/no-extension"
printf 'just text\n' > "$prefix/notes.txt"
type_of() { XDG_DATA_DIRS="$share:/usr/share" gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
[ "$(type_of "$prefix/party.swl")" = application/x-splicewell-list ] || fail "a .swl file is $(type_of "$prefix/party.swl")"
[ "$(type_of "$prefix/no-extension")" = application/x-splicewell-list ] || fail "a list without .swl is not recognised"
[ "$(type_of "$prefix/notes.txt")" = text/plain ] || fail "a plain text file is taken for a list"

for page in splicewell splicewell-join splicewell-profile-editor; do
  file=$share/man/man1/$page.1
  [ -f "$file" ] || fail "no manual page $page(1)"
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "$page(1): $warnings"
done

# Every option the tool's own help names is completed, and the list types after --type.
completion=$share/bash-completion/completions/splicewell-join
[ -f "$completion" ] || fail "no bash completion"
complete_words() {
  bash -c 'shopt -s extglob; source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _splicewell_join; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@"
}
options=$("$build/bin/splicewell-join" --help | grep -o -E '(^|[ [|])--?[a-z][a-z-]*' | sed 's/^[ [|]//' | sort -u)
[ -n "$options" ] || fail "splicewell-join --help names no options"
offered=$(complete_words splicewell-join -)
for option in $options; do
  grep -qx -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done
[ "$(complete_words splicewell-join --type W | sort | tr '\n' ' ')" = "WMA WMV " ] || fail "--type is not completed"
# Media files of every kind the lists take are completed, in any case of letters; others are not.
kinds=$(mktemp -d)
touch "$kinds"/{a.FLAC,b.opus,c.m4b,d.MKV,e.mts,f.swl,g.txt,h.wma}
[ "$(cd "$kinds" && complete_words splicewell-join '' | sort | tr '\n' ' ')" = "a.FLAC b.opus c.m4b d.MKV e.mts f.swl h.wma " ] \
  || fail "media files are not completed: $(cd "$kinds" && complete_words splicewell-join '' | tr '\n' ' ')"
rm -rf "$kinds"
# Help and the version are answered without a display; without one, the window programs say
# so in one line instead of aborting.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
for program in splicewell splicewell-profile-editor; do
  bin=$build/bin/$program
  [ "$(nodisplay "$bin" --version)" = "$program 1.2.9" ] || fail "$program --version"
  nodisplay "$bin" --help | grep -q "^Usage: $program" || fail "$program --help"
  set +e
  message=$(nodisplay "$bin" 2>&1 >/dev/null); status=$?
  nodisplay "$bin" --no-such-option >/dev/null 2>&1; wrong=$?
  set -e
  [ $status -eq 1 ] || fail "$program without a display exits $status"
  [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] && grep -q "no display" <<<"$message" \
    || fail "$program without a display says: $message"
  [ $wrong -eq 2 ] || fail "$program with a wrong option exits $wrong"
  # Qt's standard options are taken, with or without a display (QApplication takes them when
  # there is one, "-platform" chooses one); an unknown option is named once, as typed.
  [ "$(nodisplay "$bin" -style Fusion -reverse --version)" = "$program 1.2.9" ] \
    || fail "$program refuses Qt's options without a display"
  [ "$(nodisplay "$bin" -platform offscreen -style=Fusion --version 2>/dev/null)" = "$program 1.2.9" ] \
    || fail "$program refuses -platform offscreen -style=Fusion"
  [ "$(QT_QPA_PLATFORM=offscreen "$bin" -style Fusion --version 2>/dev/null)" = "$program 1.2.9" ] \
    || fail "$program refuses -style Fusion"
  set +e
  unknown=$(nodisplay "$bin" -frobnicate 2>&1 >/dev/null | head -n 1)
  set -e
  [ "$unknown" = "$program: Unknown option 'frobnicate'." ] || fail "$program names an unknown option as: $unknown"
done
[ "$(nodisplay "$build/bin/splicewell-join" --version)" = "splicewell-join 1.2.9" ] || fail "splicewell-join --version"
echo "desktop files: all checks passed"
