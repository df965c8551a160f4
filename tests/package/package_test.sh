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

# lintian: no errors.
if command -v lintian > /dev/null; then
  lintian --allow-root --fail-on error --suppress-tags-from-file /dev/null "$deb" > "$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
  sed 's/^/lintian: /' "$work/lintian.log"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package checks passed"
