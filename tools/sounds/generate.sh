#!/usr/bin/env bash
# Makes the game's sounds from nothing but Debian's sox and espeak-ng, into assets/sounds/.
# Run by hand (the build never does): tools/sounds/generate.sh [output dir]
# Every clip is synthesised (noise, tones, sweeps, speech) and shaped with sox's filters;
# the same script gives the same files. Short effects are 22.05 kHz mono OGG at quality 3;
# the long beds (ambience, music) at quality 0, and they are streamed by the engine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/assets/sounds}"
for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is missing (apt-get install $tool)" >&2; exit 1; }
done
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

R=22050
# synth NAME SECONDS SOX-SYNTH-ARGS... -- EFFECTS...: a raw clip into $tmp/NAME.wav
synth() {
  local name="$1" len="$2"; shift 2
  local gen=() fx=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do gen+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  fx=("$@")
  sox -R -n -r $R -c 1 -b 16 "$tmp/$name.wav" synth "$len" "${gen[@]}" "${fx[@]}"
}
# speak NAME VOICE RATE PITCH TEXT -- EFFECTS...
speak() {
  local name="$1" voice="$2" rate="$3" pitch="$4" text="$5"; shift 5
  [[ "${1:-}" == "--" ]] && shift
  espeak-ng -v "$voice" -s "$rate" -p "$pitch" -w "$tmp/$name.raw.wav" "$text"
  sox -R "$tmp/$name.raw.wav" -r $R -c 1 -b 16 "$tmp/$name.wav" "$@"
}
# encode NAME [QUALITY]: normalises to -1 dBFS (-3 for beds) and writes $out/NAME.ogg
encode() {
  local name="$1" q="${2:-3}" level=-1
  [[ "$q" == 0 ]] && level=-3
  sox -R "$tmp/$name.wav" -C "$q" "$out/$name.ogg" gain -n "$level"
}
# join NAME PARTS...: joins clips end to end
join() {
  local name="$1"; shift
  local parts=()
  for p in "$@"; do parts+=("$tmp/$p.wav"); done
  sox -G -R "${parts[@]}" "$tmp/$name.wav"
}
# mix NAME PARTS...: plays clips over each other
mix() {
  local name="$1"; shift
  local parts=()
  for p in "$@"; do parts+=("$tmp/$p.wav"); done
  sox -G -R -m "${parts[@]}" "$tmp/$name.wav"
}

# ---------------------------------------------------------------- footsteps, five surfaces
# Two takes each, told apart by pitch and length so repeats do not sound mechanical.
step_take() {  # surface take pitch-cents
  local s="$1" t="$2" p="$3"
  case "$s" in
    concrete) synth "f$t" 0.14 brownnoise -- lowpass 2200 highpass 90 fade q 0.003 0.14 0.12 pitch "$p" ;;
    metal)    synth "a$t" 0.28 pinknoise sine mix 1150 -- bandpass 1400 3q fade q 0.002 0.28 0.26 pitch "$p"
              synth "b$t" 0.28 brownnoise -- lowpass 900 fade q 0.002 0.1 0.09 pad 0 0.18
              mix "f$t" "a$t" "b$t" ;;
    wood)     synth "a$t" 0.2 brownnoise -- lowpass 700 highpass 60 fade q 0.003 0.2 0.17 pitch "$p"
              synth "b$t" 0.2 sine 130 -- fade q 0.002 0.2 0.18 gain -8
              mix "f$t" "a$t" "b$t" ;;
    grass)    synth "f$t" 0.22 whitenoise -- highpass 2500 lowpass 7000 tremolo 60 70 fade q 0.02 0.22 0.15 pitch "$p" ;;
    mud)      synth "f$t" 0.26 brownnoise -- lowpass 450 phaser 0.8 0.74 3 0.4 0.5 -t fade q 0.03 0.26 0.18 pitch "$p" ;;
  esac
  sox -R "$tmp/f$t.wav" "$tmp/footstep_${s}_$t.wav" gain -3
  encode "footstep_${s}_$t"
}
for s in concrete metal wood grass mud; do
  step_take "$s" 1 0
  step_take "$s" 2 -150
done

# ---------------------------------------------------------------- the body
synth jump 0.3 pinknoise -- bandpass 900 1q fade q 0.05 0.3 0.22 gain -6
encode jump
synth land_a 0.35 brownnoise -- lowpass 320 fade q 0.002 0.35 0.3
synth land_b 0.35 pinknoise -- highpass 1500 lowpass 4000 fade q 0.002 0.08 0.07 pad 0 0.27 gain -10
mix land land_a land_b
encode land

# ---------------------------------------------------------------- knife and pistol
synth knife_swing 0.32 pinknoise -- bandpass 2400 0.7q fade h 0.12 0.32 0.18 pitch 300
encode knife_swing
synth hit_a 0.22 brownnoise -- lowpass 900 fade q 0.002 0.22 0.2
synth hit_b 0.22 sine 180 -- fade q 0.002 0.12 0.1 pad 0 0.1 gain -6
mix knife_hit hit_a hit_b
encode knife_hit
synth shot_a 0.5 whitenoise -- lowpass 5000 fade q 0.001 0.5 0.48 overdrive 12 reverb 30 40 60 gain -2
synth shot_b 0.5 sine 65 -- fade q 0.001 0.3 0.28 pad 0 0.2
mix pistol_shot shot_a shot_b
sox -R "$tmp/pistol_shot.wav" "$tmp/pistol_shot2.wav" trim 0 0.6
mv "$tmp/pistol_shot2.wav" "$tmp/pistol_shot.wav"
encode pistol_shot
synth click_hi 0.03 square 2400 -- highpass 1500 fade q 0.001 0.03 0.025
synth click_lo 0.05 square 900 -- lowpass 3000 fade q 0.001 0.05 0.04
cp "$tmp/click_hi.wav" "$tmp/pistol_empty.wav"
encode pistol_empty
synth gap 0.32 sine 1 -- vol 0
synth slide 0.18 pinknoise -- bandpass 3000 2q fade q 0.01 0.18 0.1
join pistol_reload click_lo gap slide click_hi click_lo
encode pistol_reload

# ---------------------------------------------------------------- interface and keypad
synth ui_click 0.05 sine 1400 -- fade q 0.001 0.05 0.045 gain -4
encode ui_click
synth ui_hover 0.06 sine 820 -- fade q 0.005 0.06 0.05 gain -10
encode ui_hover
synth keypad_beep 0.09 sine 1000 -- fade q 0.002 0.09 0.02
encode keypad_beep
synth ok1 0.09 sine 880 -- fade q 0.002 0.09 0.02
synth ok2 0.16 sine 1320 -- fade q 0.002 0.16 0.05
join keypad_ok ok1 ok2
encode keypad_ok
synth keypad_error 0.35 square 196 -- lowpass 1800 fade q 0.005 0.35 0.05 gain -6
encode keypad_error

# ---------------------------------------------------------------- doors
synth creak 1.1 sawtooth fmod 170-110 -- bandpass 900 2q tremolo 23 60 fade q 0.08 1.1 0.3 gain -4
synth latch 0.08 square 1800 -- lowpass 4000 fade q 0.001 0.08 0.07
join door_open latch creak
encode door_open
synth thud 0.4 brownnoise -- lowpass 260 fade q 0.002 0.4 0.36
synth creak_s 0.6 sawtooth fmod 120-160 -- bandpass 800 2q tremolo 19 60 fade q 0.05 0.6 0.2 gain -6
join door_close creak_s thud
encode door_close
synth rattle 0.45 square 60 -- lowpass 1200 tremolo 14 100 fade q 0.002 0.45 0.2 gain -4
join door_locked latch rattle
encode door_locked

# ---------------------------------------------------------------- the facility's machines
# Two-tone alarm, two seconds, loops cleanly.
synth alarm_a 0.5 square 740 -- lowpass 2600 gain -6
synth alarm_b 0.5 square 554 -- lowpass 2600 gain -6
join alarm alarm_a alarm_b alarm_a alarm_b
encode alarm
synth power_down 2.6 sine 110-28 sine mix 220-56 -- fade q 0.01 2.6 1.4 tremolo 6 30
encode power_down
synth hum 4 sine 50 sine mix 100 sine mix 150 -- vol 0.5 lowpass 600
encode hum 0
synth sparks 0.7 whitenoise -- highpass 2500 tremolo 37 100 tremolo 11 80 fade q 0.001 0.7 0.5
encode sparks

# ---------------------------------------------------------------- creatures
speak growl_raw en+m3 80 10 "grrraaaoh" -- pitch -900 overdrive 18 lowpass 1600 reverb 40 50 70
sox -R "$tmp/growl_raw.wav" "$tmp/infected_growl.wav" trim 0 1.4 fade q 0.05 1.4 0.4
encode infected_growl
speak attack_raw en+m7 140 80 "aaaagh!" -- pitch -500 overdrive 25 highpass 200 reverb 20
sox -R "$tmp/attack_raw.wav" "$tmp/infected_attack.wav" trim 0 0.9 fade q 0.01 0.9 0.3
encode infected_attack
synth spider_skitter 1.2 whitenoise -- highpass 3000 tremolo 31 100 tremolo 7 90 lowpass 8000 fade q 0.05 1.2 0.3 gain -4
encode spider_skitter
synth insect_chitter 0.9 sine 4200-3800 -- tremolo 47 100 tremolo 9 70 fade q 0.05 0.9 0.3 gain -8
encode insect_chitter
synth mannequin_creak 0.8 sawtooth fmod 90-70 -- bandpass 600 3q tremolo 31 80 fade q 0.1 0.8 0.3
encode mannequin_creak
speak screech_raw en+f4 160 99 "eeeeeeeeh" -- pitch 700 flanger overdrive 10 echo 0.8 0.7 60 0.4
sox -R "$tmp/screech_raw.wav" "$tmp/alien_screech.wav" trim 0 1.2 fade q 0.02 1.2 0.5
encode alien_screech
speak help_raw en+whisper 95 30 "help me" -- lowpass 3500 reverb 60 60 90 pad 0.1 0.4
sox -R "$tmp/help_raw.wav" "$tmp/whisper_help_me.wav" gain -2
encode whisper_help_me

# ---------------------------------------------------------------- cables and sockets
# A plug going home: a short metal slide, then the latch's click.
synth plug_slide 0.07 pinknoise -- highpass 1800 lowpass 6000 fade q 0.005 0.07 0.03 gain -8
synth plug_click 0.05 square 2400 -- lowpass 5000 fade q 0.001 0.05 0.045 gain -3
join cable_plug plug_slide plug_click
encode cable_plug
# A wrong-colour plug arcing: a crackle of white noise chopped by a fast tremolo over a mains buzz.
synth arc_crackle 0.35 whitenoise -- highpass 1200 tremolo 47 90 fade q 0.002 0.35 0.25
synth arc_buzz 0.35 sawtooth 100 -- lowpass 900 fade q 0.002 0.35 0.25 gain -10
mix cable_sparks arc_crackle arc_buzz
encode cable_sparks

# ---------------------------------------------------------------- the range's weapons
# Shots: a noise crack over a low thump, shaped per weapon; then the handling sounds.
synth rifle_crack 0.35 whitenoise -- highpass 900 fade q 0.001 0.35 0.3
synth rifle_thump 0.35 sine 120-40 -- fade q 0.001 0.35 0.3
mix weapon_rifle_fire rifle_crack rifle_thump
encode weapon_rifle_fire
synth shotgun_blast 0.7 brownnoise -- lowpass 2500 fade q 0.001 0.7 0.6 overdrive 10
synth shotgun_thump 0.7 sine 90-30 -- fade q 0.001 0.7 0.6
mix weapon_shotgun_fire shotgun_blast shotgun_thump
encode weapon_shotgun_fire
synth weapon_launcher_fire 0.5 sine 180-60 sine mix 90-40 -- fade q 0.005 0.5 0.4 overdrive 6
encode weapon_launcher_fire
synth weapon_explosion 1.6 brownnoise -- lowpass 900 fade q 0.002 1.6 1.4 overdrive 12 reverb 40
encode weapon_explosion
synth weapon_knife_swing 0.3 whitenoise -- bandpass 3500 1q fade q 0.08 0.3 0.15
encode weapon_knife_swing
synth weapon_energy_fire 0.45 square 1400-300 sine mix 700-150 -- fade q 0.002 0.45 0.3 tremolo 60 60 gain -6
encode weapon_energy_fire
synth weapon_marker_fire 0.25 square 900-500 -- fade q 0.002 0.25 0.2 gain -8
encode weapon_marker_fire
synth reload_out 0.5 whitenoise -- bandpass 1800 4q fade q 0.001 0.08 0.05 pad 0 0.42
synth reload_in 0.5 whitenoise -- bandpass 1200 4q fade q 0.001 0.1 0.07 pad 0.3 0.1
mix weapon_reload reload_out reload_in
encode weapon_reload
synth reload_rack 0.9 whitenoise -- bandpass 900 3q fade q 0.001 0.12 0.08 pad 0.62 0.16
mix weapon_reload_empty reload_out reload_in reload_rack
encode weapon_reload_empty
synth weapon_empty_click 0.12 whitenoise -- bandpass 3000 6q fade q 0.001 0.12 0.1
encode weapon_empty_click
synth weapon_holster 0.4 whitenoise -- bandpass 700 2q fade q 0.05 0.4 0.3 gain -6
encode weapon_holster
synth weapon_unholster 0.45 whitenoise -- bandpass 2500 1q fade q 0.02 0.45 0.3 gain -6
encode weapon_unholster

# ---------------------------------------------------------------- pick-ups, crates and barrels
synth weapon_rifle_suppressed 0.25 whitenoise -- bandpass 900 1q fade q 0.002 0.25 0.2 gain -4
encode weapon_rifle_suppressed
synth crate_break 0.6 brownnoise -- bandpass 600 0.8q fade q 0.002 0.6 0.5 overdrive 4
encode crate_break
synth barrel_explode 1.8 brownnoise -- lowpass 700 fade q 0.002 1.8 1.6 overdrive 14 reverb 50
encode barrel_explode
synth pickup_item 0.2 sine 600-1200 -- fade q 0.005 0.2 0.1 gain -8
encode pickup_item
synth flashlight_click 0.06 square 1800 -- fade q 0.001 0.06 0.05 gain -10
encode flashlight_click

# ---------------------------------------------------------------- loot, coins and experience
synth coin_a 0.09 sine 1760 -- fade q 0.001 0.09 0.06 gain -6
synth coin_b 0.22 sine 2637 -- fade q 0.001 0.22 0.18 pad 0.07 0 gain -6
mix loot_coin coin_a coin_b
encode loot_coin
synth loot_xp 0.5 sine 520:1560 -- fade q 0.01 0.5 0.35 tremolo 18 40 gain -8
encode loot_xp
synth lid 0.35 brownnoise -- lowpass 900 fade q 0.001 0.35 0.3
synth chime 0.7 pluck 880 -- fade q 0.001 0.7 0.6 pad 0.12 0 gain -4
mix loot_open lid chime
encode loot_open
synth target_down 0.45 square 220:90 -- lowpass 1200 fade q 0.001 0.45 0.35 gain -10
encode target_down
synth zone_captured 0.9 sine 440 sine mix 660 -- fade q 0.02 0.9 0.6 gain -8
encode zone_captured

# ---------------------------------------------------------------- beds (streamed)
# The lab by day: air handling and a mains hum.
synth air 12 brownnoise -- lowpass 380 highpass 30 tremolo 0.09 20
synth mains 12 sine 60 sine mix 120 -- vol 0.08
mix ambience_lab air mains
sox -R "$tmp/ambience_lab.wav" "$tmp/ambience_lab2.wav" fade q 0.5 12 0.5
mv "$tmp/ambience_lab2.wav" "$tmp/ambience_lab.wav"
encode ambience_lab 0
# The facility at night: a darker bed that breathes.
synth night 14 pinknoise -- lowpass 220 tremolo 0.07 60 reverb 50
sox -R "$tmp/night.wav" "$tmp/ambience_facility.wav" remix 1 fade q 0.5 14 0.5
encode ambience_facility 0
# A low music loop: a drone on A with a slow fifth, and a few far-off plucks.
synth drone 24 sine 55 sine mix 82.41 sine mix 110 -- tremolo 0.1 40 chorus 0.6 0.9 50 0.4 0.25 2 -t
sox -R "$tmp/drone.wav" "$tmp/drone1.wav" remix 1 vol 0.6
synth p1 3 pluck 220 -- fade q 0.001 3 2.5 reverb 80 pad 3 18 vol 0.35
synth p2 3 pluck 207.65 -- fade q 0.001 3 2.5 reverb 80 pad 11 10 vol 0.3
synth p3 3 pluck 164.81 -- fade q 0.001 3 2.5 reverb 80 pad 17 4 vol 0.3
for p in p1 p2 p3; do sox -R "$tmp/$p.wav" "$tmp/${p}m.wav" remix 1 trim 0 24; done
mix music_low_loop drone1 p1m p2m p3m
sox -R "$tmp/music_low_loop.wav" "$tmp/music2.wav" fade q 1 24 1
mv "$tmp/music2.wav" "$tmp/music_low_loop.wav"
encode music_low_loop 0

echo "generate.sh: $(ls "$out"/*.ogg | wc -l) clips, $(du -ch "$out"/*.ogg | tail -1 | cut -f1) in $out"
