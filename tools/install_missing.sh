# install_missing PACKAGE...: installs with apt-get those of the Debian packages
# that are not installed yet (apt-get update only when something is missing).
# Sourced by demo.sh and test.sh.
install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" == "install ok installed" ]] || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  ((EUID == 0)) || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
