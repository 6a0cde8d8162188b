#!/usr/bin/env bash
# Checks a Debian package of Velmora (default: the one in build-package/):
# its control fields and contents, its desktop entry, and the program taken
# out of it into a read-only folder, run as an unprivileged user (root may
# write anywhere): --version, --list and --pdf of the shipped example note and
# of a real sample when ../shared/samples exists. Nothing is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls build-package/package/velmora_*.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "check-package: no package to check (run scripts/package.sh)" >&2; exit 1; }
falha() { echo "check-package: $*" >&2; exit 1; }

# ---- control fields
versao=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || falha "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$versao-1" ] || falha "version $(dpkg-deb -f "$deb" Version), project $versao"
depends=$(dpkg-deb -f "$deb" Depends)
# libc6, the Qt libraries, HarfBuzz (shaping and subsetting) and libdeflate
# come from the binary; libqt6gui6 holds the xcb plugin; the PDF writer and
# the layout read the fonts-liberation2 files themselves.
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
           libharfbuzz0b libharfbuzz-subset0 libdeflate0 \
           fonts-liberation2 qt6-translations-l10n; do
  [[ ", $depends" == *", $dep"* ]] || falha "Depends lacks $dep: $depends"
done

# ---- contents
conteudo=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for arquivo in ./usr/bin/velmora ./usr/bin/velmora-janela ./usr/share/applications/velmora.desktop \
               ./usr/share/icons/hicolor/scalable/apps/velmora.svg \
               ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/velmora.png \
               ./usr/share/mime/packages/velmora.xml ./usr/share/man/man1/velmora.1.gz \
               ./usr/share/velmora/Exemplos/35240327415608000133550010000012341482135792-nfe.xml; do
  grep -qxF "$arquivo" <<<"$conteudo" || falha "missing $arquivo"
done
fora=$(grep -v -e '^\./usr/$' -e '^\./usr/bin/' -e '^\./usr/share/' <<<"$conteudo" || true)
[ -z "$fora" ] || falha "files outside /usr/bin and /usr/share: $fora"

# ---- the extracted program, read-only
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
raiz=$tmp/raiz
dpkg-deb -x "$deb" "$raiz"
desktop-file-validate "$raiz/usr/share/applications/velmora.desktop" || falha "desktop entry"
zcat "$raiz/usr/share/man/man1/velmora.1.gz" | grep -q "^\.TH VELMORA 1 .*Velmora $versao" || falha "manual page"
chmod -R a-w "$raiz"
antes=$(find "$raiz" -printf '%p %s %T@\n' | sort)

# Output, home and runtime folders of the user that runs the program.
mkdir -p "$tmp/saida" "$tmp/home" "$tmp/runtime" "$tmp/entrada"
cp "$raiz/usr/share/velmora/Exemplos/"*.xml "$tmp/entrada/"
amostra=../shared/samples/v400-nfeproc-41-itens-multipagina.xml
[ -f "$amostra" ] && cp "$amostra" "$tmp/entrada/"
chmod 700 "$tmp/runtime"
como=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$tmp/saida" "$tmp/home" "$tmp/runtime"
  como=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
velmora() {
  "${como[@]}" env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" LANG=C.UTF-8 \
    "$raiz/usr/bin/velmora" "$@"
}

[ "$(velmora --version)" = "velmora $versao" ] || falha "--version: $(velmora --version 2>&1)"
# The window is a program of its own, started by velmora: here it starts
# (offscreen) and refuses an unknown layout with status 2.
status=0
"${como[@]}" env -i PATH=/usr/bin:/bin HOME="$tmp/runtime" XDG_RUNTIME_DIR="$tmp/runtime" LANG=C.UTF-8 \
  QT_QPA_PLATFORM=offscreen "$raiz/usr/bin/velmora" --tipo bobina x.xml 2>"$tmp/janela" || status=$?
[ "$status" -eq 2 ] && grep -q 'tipo de DANFE desconhecido' "$tmp/janela" ||
  falha "the window program did not start: status $status, $(cat "$tmp/janela")"
if objdump -p "$raiz/usr/bin/velmora" | grep -q 'NEEDED.*libQt6'; then
  falha "velmora links a Qt library"
fi
notas=$(ls "$tmp/entrada" | wc -l)  # each input file holds one note
[ "$(velmora --list "$tmp/entrada/"*.xml | wc -l)" -eq "$notas" ] || falha "--list"
velmora --pdf "$tmp/saida" "$tmp/entrada/"*.xml >"$tmp/gravados" || falha "--pdf exited $?"
[ "$(wc -l <"$tmp/gravados")" -eq "$notas" ] || falha "--pdf wrote $(cat "$tmp/gravados")"
while read -r pdf; do
  [ "$(dirname "$pdf")" = "$tmp/saida" ] || falha "PDF outside the output folder: $pdf"
  [ "$(head -c 5 "$pdf")" = "%PDF-" ] || falha "not a PDF: $pdf"
done <"$tmp/gravados"
[ "$(find "$raiz" -printf '%p %s %T@\n' | sort)" = "$antes" ] || falha "the program changed its own folder"
[ -z "$(ls -A "$tmp/home")" ] || falha "a batch mode wrote into the home folder: $(ls -A "$tmp/home")"

echo "check-package: $deb ($(stat -c %s "$deb") bytes) is sound"
echo "check-package: Depends: $depends"
