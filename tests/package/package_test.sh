#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into a scratch root and
# checks that its files are where the desktop, man and bash look, and that they validate.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/quillmark_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr

for file in bin/quillmark bin/quillmark-cli \
    share/applications/org.quillmark.Quillmark.desktop \
    share/mime/packages/Quillmark_ORVELANE.xml \
    share/metainfo/org.quillmark.Quillmark.metainfo.xml \
    share/icons/hicolor/scalable/apps/quillmark.svg \
    share/icons/hicolor/48x48/apps/quillmark.png \
    share/icons/hicolor/256x256/apps/quillmark.png \
    share/icons/hicolor/scalable/mimetypes/application-x-quillmark_orvelane-pkey.svg \
    share/icons/hicolor/48x48/mimetypes/application-x-quillmark_orvelane-pkey.png \
    share/man/man1/quillmark.1.gz share/man/man1/quillmark-cli.1.gz \
    share/bash-completion/completions/quillmark-cli \
    share/doc/quillmark/copyright share/doc/quillmark/changelog.Debian.gz \
    share/quillmark/Help.hta share/quillmark/Aide.hta; do
  [ -e "$root/$file" ] || fail "missing /usr/$file"
done

# The installed program runs from there.
version=$("$root/bin/quillmark-cli" --version) || fail "quillmark-cli --version failed"
case $version in *"$(dpkg-deb -f "$deb" Version | cut -d- -f1)"*) ;; *) fail "version '$version'" ;; esac

# The package depends on the libraries its programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6svg6 libjpeg62-turbo libexif12; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

# Recommended: the native Wayland platform and Qt's French texts, both loaded at run time.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
  [[ $recommends == *"$package"* ]] || fail "Recommends lacks $package: $recommends"
done

# The description reads as written, with no XML entity.
description=$(dpkg-deb -f "$deb" Description)
[[ $description == *"a correspondent's public key"* ]] || fail "description: $description"
if grep -Eq '&[a-z]+;' <<< "$description"; then fail "description holds an entity: $description"; fi

# The copyright file names what is compiled in: CLI11 in quillmark-cli, with its licence.
copyright=$root/share/doc/quillmark/copyright
grep -q '^Files: CLI11/\*' "$copyright" && grep -q '^License: BSD-3-Clause$' "$copyright" &&
  grep -q 'Neither the name of the copyright holder' "$copyright" || fail "copyright lacks CLI11"

# Hardened (lintian's hardening-no-bindnow, hardening-no-fortify-functions): PIE, RELRO with
# immediate binding, the stack protector and fortified libc functions.
for program in quillmark quillmark-cli; do
  binary=$root/bin/$program
  readelf -h "$binary" | grep -q 'Type:.*DYN' || fail "$program is not PIE"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO"
  readelf -dW "$binary" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$program is not bound now"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q '__stack_chk_fail' <<< "$symbols" || fail "$program has no stack protector"
  grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<< "$symbols" || fail "$program calls no fortified function"
  # Control-flow protection (-fcf-protection) is not among Debian 12's build flags.
  if command -v hardening-check > /dev/null; then
    hardening-check --quiet --nocfprotection "$binary" >&2 || fail "hardening-check $program"
  fi
done

# The window's entry names its X11 class; the .pkey type is text with an icon and a magic.
entry=$root/share/applications/org.quillmark.Quillmark.desktop
grep -qx 'StartupWMClass=Quillmark' "$entry" || fail "entry lacks StartupWMClass"
mime=$root/share/mime/packages/Quillmark_ORVELANE.xml
for expected in '<sub-class-of type="text/plain"/>' '<icon name="application-x-quillmark_orvelane-pkey"/>' \
    '<match type="string" value="262A" offset="0"/>'; do
  grep -qF "$expected" "$mime" || fail "MIME type lacks $expected"
done
# shared-mime-info compiles it: the glob at its weight, the magic.
if command -v update-mime-database > /dev/null; then
  mkdir -p "$work/mime/packages" && cp "$mime" "$work/mime/packages/"
  update-mime-database "$work/mime" > "$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
  grep -qx '40:application/x-quillmark_orvelane-pkey:\*\.pkey' "$work/mime/globs2" || fail "MIME glob"
  grep -qa '262A' "$work/mime/magic" || fail "MIME magic"
fi

# The desktop entry, the AppStream data and the manual pages validate.
desktop-file-validate "$root/share/applications/org.quillmark.Quillmark.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.quillmark.Quillmark.metainfo.xml" \
  > "$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo"; }
for page in quillmark quillmark-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# bash offers the verbs.
offered=$(bash -c '
  [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
  . "$1"
  COMP_WORDS=(quillmark-cli ""); COMP_CWORD=1; COMP_LINE="quillmark-cli "; COMP_POINT=${#COMP_LINE}
  _quillmark_cli quillmark-cli "" quillmark-cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(quillmark-cli key ""); COMP_CWORD=2; COMP_LINE="quillmark-cli key "; COMP_POINT=${#COMP_LINE}
  _quillmark_cli quillmark-cli "" key; echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/quillmark-cli")
[[ $offered == *"hide show info key help"* && $offered == *"create export import list delete"* ]] ||
  fail "completion offered: $offered"

# ... and the store's names and addresses after --to and key delete, from the installed program.
export QUILLMARK_DATA_DIR=$work/keys QUILLMARK_TEST_PASSWORD="a long password 42"
cli=$root/bin/quillmark-cli
"$cli" key create --name "Ann Lee" --email ann@example.org --password-env QUILLMARK_TEST_PASSWORD > /dev/null &&
  "$cli" key export "$work/ann.pkey" > /dev/null && "$cli" key import "$work/ann.pkey" > /dev/null ||
  fail "could not make a key store"
offered=$(bash -c '
  [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
  . "$1"
  COMP_WORDS=("$2" hide p.jpg --to ""); COMP_CWORD=4; COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
  _quillmark_cli "$2" "" --to; echo "${COMPREPLY[*]}"
  COMP_WORDS=("$2" key delete a); COMP_CWORD=3; COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
  _quillmark_cli "$2" a delete; echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/quillmark-cli" "$cli")
[[ $offered == 'Ann\ Lee ann@example.org'$'\n''ann@example.org' ]] || fail "store names offered: $offered"

# lintian: no errors.
if command -v lintian > /dev/null; then
  lintian --allow-root --fail-on error --suppress-tags-from-file /dev/null "$deb" > "$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
  sed 's/^/lintian: /' "$work/lintian.log"
  if grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' "$work/lintian.log"; then
    fail "lintian: not hardened"
  fi
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package checks passed"
