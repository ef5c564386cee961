#!/usr/bin/env bash
# A small internet in network namespaces, for the tests of play across home routers:
#   public   coturn on two addresses (STUN and TURN), routing between the routers' WANs, and two
#            lobbies (scripts/lobby-server): lobby.test hands out coturn's credentials, refusing.test
#            credentials made from another secret, which coturn refuses
#   void     where the public namespace's default route ends, dropping all
#   router a port-preserving MASQUERADE            player a behind it
#   router u port-preserving MASQUERADE + miniupnpd (UPnP-IGD and NAT-PMP)   player u behind it
#   router s MASQUERADE --random-fully (symmetric) player s behind it
# Every router drops unsolicited packets arriving on its WAN, as home routers do. Addresses are of
# 198.18.0.0/15 only, and nothing leaves the namespaces.
#
# Usage: nat_bed.sh COMMAND [ARGS...]
# Builds the bed, runs COMMAND with the bed described in its environment (NAT_BED_*), and removes
# every namespace and server when it ends, whatever way it ends. Exits 77 (skipped) when it cannot
# build the bed: not root, or no namespaces here.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "nat_bed: skipped: building network namespaces needs root" >&2
  exit 77
fi
for tool in ip iptables-legacy turnserver miniupnpd openssl prosody; do
  if ! command -v "$tool" >/dev/null; then
    echo "nat_bed: skipped: $tool is not installed (scripts/bootstrap installs it)" >&2
    exit 77
  fi
done

prefix="tv-nat27-$$-$RANDOM"
work=$(mktemp -d /tmp/nat-bed.XXXXXX)
pids=()  # the servers themselves: `ip netns exec` becomes the program it runs
made=()

clean_up() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # Deleting a namespace deletes its interfaces and their veth peers.
  for ns in "${made[@]}"; do
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "/etc/netns/$ns"
  done
  rmdir /etc/netns 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

in_ns() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

make_ns() {
  local ns="$prefix-$1"
  if ! ip netns add "$ns" 2>"$work/netns.err"; then
    echo "nat_bed: skipped: cannot make network namespaces: $(cat "$work/netns.err")" >&2
    exit 77
  fi
  made+=("$ns")
  in_ns "$ns" ip link set lo up
}

# Ports of our own, chosen at run time: coturn's listening port (and the next, its alternate) and
# its relay range.
stun_port=$((20000 + RANDOM % 20000))
relay_min=$((stun_port + 10))
relay_max=$((relay_min + 200))
secret=$(openssl rand -hex 16)
# coturn's time-limited credentials, as a lobby hands them out: the user is the expiry time, the
# password its HMAC under the shared secret.
turn_user="$(($(date +%s) + 3600)):player"
turn_password=$(printf %s "$turn_user" | openssl dgst -binary -sha1 -hmac "$secret" | base64)

make_ns public
pub="$prefix-public"
in_ns "$pub" sysctl -qw net.ipv4.ip_forward=1
in_ns "$pub" ip addr add 198.18.0.1/32 dev lo
in_ns "$pub" ip addr add 198.18.0.2/32 dev lo
# What no router owns (the players' own LAN addresses among it) goes nowhere, silently, as on the
# internet: without a default route coturn would end a session on the first "unreachable".
make_ns void
ip -n "$pub" link add void type veth peer name void netns "$prefix-void"
ip -n "$pub" addr add 198.18.255.1/30 dev void
ip -n "$prefix-void" addr add 198.18.255.2/30 dev void
ip -n "$pub" link set void up
ip -n "$prefix-void" link set void up
ip -n "$pub" route add default via 198.18.255.2

declare -A number=([a]=1 [u]=2 [s]=3)
for r in a u s; do
  n=${number[$r]}
  router="$prefix-router-$r"
  player="$prefix-player-$r"
  make_ns "router-$r"
  make_ns "player-$r"
  in_ns "$router" sysctl -qw net.ipv4.ip_forward=1
  ip -n "$router" link add wan type veth peer name "r$r" netns "$pub"
  ip -n "$router" link add lan type veth peer name eth0 netns "$player"
  ip -n "$pub" addr add "198.18.$n.1/24" dev "r$r"
  ip -n "$pub" link set "r$r" up
  ip -n "$router" addr add "198.18.$n.2/24" dev wan
  ip -n "$router" addr add "198.19.$n.1/24" dev lan
  ip -n "$router" link set wan up
  ip -n "$router" link set lan up
  ip -n "$router" route add default via "198.18.$n.1"
  ip -n "$player" addr add "198.19.$n.2/24" dev eth0
  ip -n "$player" link set eth0 up
  ip -n "$player" route add default via "198.19.$n.1"

  ipt() { in_ns "$router" iptables-legacy "$@"; }
  if [ "$r" = s ]; then
    ipt -t nat -A POSTROUTING -o wan -j MASQUERADE --random-fully
  else
    ipt -t nat -A POSTROUTING -o wan -j MASQUERADE
  fi
  ipt -A INPUT -i wan -m conntrack --ctstate ESTABLISHED,RELATED -j ACCEPT
  ipt -A FORWARD -i wan -m conntrack --ctstate ESTABLISHED,RELATED -j ACCEPT
  if [ "$r" = u ]; then
    # miniupnpd's chains; its STUN test asks coturn to answer from the other address and port.
    ipt -t nat -N MINIUPNPD
    ipt -t nat -A PREROUTING -i wan -j MINIUPNPD
    ipt -t nat -N MINIUPNPD-POSTROUTING
    ipt -t nat -I POSTROUTING -o wan -j MINIUPNPD-POSTROUTING
    ipt -N MINIUPNPD
    ipt -A FORWARD -i wan ! -o wan -j MINIUPNPD
    ipt -A INPUT -i wan -p udp -s 198.18.0.0/24 --sport "$stun_port:$((stun_port + 1))" -j ACCEPT
  fi
  ipt -A INPUT -i wan -j DROP
  ipt -A FORWARD -i wan -j DROP
done

# What coturn carries: everything to and from its addresses, and what peers send to its relays.
in_ns "$pub" iptables-legacy -A INPUT -d 198.18.0.0/24 -p udp -m comment --comment turn-in
in_ns "$pub" iptables-legacy -A OUTPUT -s 198.18.0.0/24 -p udp -m comment --comment turn-out
in_ns "$pub" iptables-legacy -A INPUT -d 198.18.0.0/24 -p udp --dport "$relay_min:$relay_max" \
  -m comment --comment turn-relayed

ip netns exec "$pub" turnserver -n --no-cli --use-auth-secret --static-auth-secret="$secret" --realm=talvara.test \
  --listening-ip=198.18.0.1 --listening-ip=198.18.0.2 --listening-port="$stun_port" \
  --alt-listening-port="$((stun_port + 1))" --min-port="$relay_min" --max-port="$relay_max" \
  --no-tls --no-dtls --no-tcp-relay --userdb="$work/turndb" --pidfile="$work/turnserver.pid" \
  --log-file=stdout --simple-log --verbose >"$work/turnserver.log" 2>&1 &
pids+=($!)

cat >"$work/miniupnpd.conf" <<CONF
ext_ifname=wan
listening_ip=lan
http_port=0
enable_upnp=yes
enable_natpmp=yes
secure_mode=yes
system_uptime=yes
uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b
ext_perform_stun=yes
ext_stun_host=198.18.0.1
ext_stun_port=$stun_port
allow 1024-65535 198.19.2.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF

# coturn answers STUN before miniupnpd asks it.
for _ in $(seq 100); do
  grep -q "listener opened on" "$work/turnserver.log" 2>/dev/null && break
  sleep 0.1
done
ip netns exec "$prefix-router-u" miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" \
  >"$work/miniupnpd.log" 2>&1 &
pids+=($!)
# Its STUN test comes first; it takes mappings once it says it listens for NAT-PMP.
for _ in $(seq 200); do
  grep -q "Listening for NAT-PMP" "$work/miniupnpd.log" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q "Port forwarding is now enabled" "$work/miniupnpd.log"; then
  echo "nat_bed: miniupnpd did not start:" >&2
  cat "$work/miniupnpd.log" >&2
  exit 1
fi

# The lobbies, in the public namespace; the players find them by name through their own hosts file
# (`ip netns exec` puts /etc/netns/NAMESPACE/hosts in place of /etc/hosts).
lobby_server="$(cd "$(dirname "$0")/../.." && pwd)/scripts/lobby-server"
start_lobby() {
  local domain=$1 secret=$2
  mkfifo "$work/$domain.line"
  ip netns exec "$pub" "$lobby_server" --domain "$domain" --listen 198.18.0.1 --dir "$(mkdir -p "$work/$domain" && echo "$work/$domain")" \
    --turn "198.18.0.1:$stun_port" --turn-secret "$secret" >"$work/$domain.line" 2>"$work/$domain.err" &
  pids+=($!)
  local line
  if ! read -r line <"$work/$domain.line"; then
    echo "nat_bed: the lobby $domain did not start:" >&2
    cat "$work/$domain.err" >&2
    exit 1
  fi
  echo "$line" | cut -d' ' -f2 >"$work/$domain.server"
  echo "$line" | cut -d' ' -f6 >"$work/$domain.ca"
}
start_lobby lobby.test "$secret"
start_lobby refusing.test "$(openssl rand -hex 16)"
for r in a u s; do
  mkdir -p "/etc/netns/$prefix-player-$r"
  echo "198.18.0.1 lobby.test refusing.test" >"/etc/netns/$prefix-player-$r/hosts"
done

export NAT_BED_PREFIX="$prefix" NAT_BED_WORK="$work" NAT_BED_STUN="198.18.0.1:$stun_port" \
  NAT_BED_TURN_USER="$turn_user" NAT_BED_TURN_PASSWORD="$turn_password" NAT_BED_TURN_LOG="$work/turnserver.log" NAT_BED_UPNP_LOG="$work/miniupnpd.log" \
  NAT_BED_LOBBY="$(cat "$work/lobby.test.server")" NAT_BED_LOBBY_CA="$(cat "$work/lobby.test.ca")" \
  NAT_BED_REFUSING_LOBBY="$(cat "$work/refusing.test.server")" NAT_BED_REFUSING_LOBBY_CA="$(cat "$work/refusing.test.ca")"
set +e
"$@"
status=$?
set -e
exit $status
