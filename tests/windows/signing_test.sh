#!/bin/sh
# Signing with a throwaway self-signed certificate made here (openssl): the
# build configured with it signs tidewell.exe, the uninstaller and the
# installer, and its password is in neither the build files nor the cache;
# the signing steps the build runs (sign.sh, makensis with SIGN) give files
# whose signatures osslsigncode verifies against that certificate, the
# uninstaller checked as the installer writes it under Wine; an unsigned
# program does not pass the same check.
# Usage: signing_test.sh <source dir> <toolchain file> <Windows libraries folder> <wine64> <wine prefix>
#                        <shipped tidewell.exe (unsigned)> <installer licence.txt> <makensis> <osslsigncode>
set -eu
source_dir="$1"
toolchain="$2"
deps="$3"
wine="$4"
prefix="$5"
shipped="$6"
licence="$7"
makensis="$8"
osslsigncode="$9"
here="$(cd "$(dirname "$0")" && pwd)"
run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The certificate: code signing, two days, its key in a PKCS#12 file whose
# password is in a file.
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Tidewell test signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl rand -hex 16 >password.txt
password="$(cat password.txt)"
openssl pkcs12 -export -inkey key.pem -in cert.pem -out signer.p12 -passout file:password.txt

verify() { "$osslsigncode" verify -CAfile cert.pem -in "$1" >verify.log 2>&1; }

# The build configured to sign: the steps are there, the password is not.
cmake -S "$source_dir" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release --toolchain "$toolchain" \
  -DTIDEWELL_WIN_DEPS="$deps" -DTIDEWELL_SIGN_PKCS12="$scratch/signer.p12" \
  -DTIDEWELL_SIGN_PASSWORD_FILE="$scratch/password.txt" >configure.log 2>&1 ||
  fail "configuring with a certificate failed: $(tail -n 20 configure.log)"
if grep -rqF "$password" build --include=CMakeCache.txt --include=build.ninja --include='*.cmake'; then
  fail "the password is in the build files"
fi
grep -q 'sign\.sh.*signer\.p12.*password\.txt.*installer/tidewell\.exe' build/build.ninja ||
  fail "the build does not sign the shipped tidewell.exe"
grep -q 'makensis.*-DSIGN=.*sign\.sh.*signer\.p12' build/build.ninja ||
  fail "the build does not hand makensis the signing command"

# The steps themselves, as the build runs them.
cp "$shipped" tidewell.exe
if verify tidewell.exe; then fail "an unsigned program passed the check"; fi
sh "$source_dir/packaging/windows/sign.sh" "$osslsigncode" signer.p12 password.txt "" tidewell.exe
verify tidewell.exe || fail "tidewell.exe: $(cat verify.log)"
echo "tidewell.exe: signature verified"
sign="\"sh\" \"$source_dir/packaging/windows/sign.sh\" \"$osslsigncode\" \"$scratch/signer.p12\" \"$scratch/password.txt\" \"\" "
"$makensis" -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION=1.0.0 "-DPROGRAM=$scratch/tidewell.exe" \
  "-DICON=$source_dir/packaging/windows/tidewell.ico" "-DLICENCE=$licence" "-DOUTFILE=$scratch/tidewell-setup.exe" \
  "-DSIGN=$sign" "$source_dir/packaging/windows/installer.nsi" >makensis.log 2>&1 ||
  fail "makensis failed: $(cat makensis.log)"
verify tidewell-setup.exe || fail "the installer: $(cat verify.log)"
echo "installer: signature verified"

# The uninstaller as the installer writes it, in the per-user folder (the
# installer's choice of users decides the folder).
instdir="$(run winepath -u "$(run cmd /c echo %LOCALAPPDATA% | tr -d '\r')" | tr -d '\r')/Programs/Tidewell"
[ ! -e "$instdir" ] || fail "Tidewell is already installed in $instdir"
run "$scratch/tidewell-setup.exe" /S /CurrentUser || fail "the signed installer failed"
cleanup_installed() {
  [ -f "$instdir/uninstall.exe" ] && run "$instdir/uninstall.exe" /S /CurrentUser "_?=$(run winepath -w "$instdir" | tr -d '\r')"
  rm -rf "$instdir"
}
trap 'cleanup_installed; rm -rf "$scratch"' EXIT
[ -f "$instdir/uninstall.exe" ] || fail "no uninstaller was installed"
cp "$instdir/uninstall.exe" uninstall.exe
verify uninstall.exe || fail "the uninstaller: $(cat verify.log)"
echo "uninstaller: signature verified"
cmp -s "$instdir/tidewell.exe" tidewell.exe || fail "the installed program is not the signed one"
