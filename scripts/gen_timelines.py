"""Writes assets/timelines/stage5..8.json in the hand-written one-clip-a-line style."""
import json, sys
root = sys.argv[1]

def clip(kind, start, dur, name=None, **data):
    c = {"kind": kind}
    if name: c["name"] = name
    c["start"] = start; c["duration"] = dur
    wo = data.pop("override", None)
    if wo: data["waveOverride"] = wo
    c["data"] = data
    return c
def cont(s, d, rate, name=None, **kw): return clip("ContinuousWave", s, d, name, continuousSpawnPerSecond=rate, **kw)
def burst(s, d, n, bursts, name=None, **kw): return clip("BurstWave", s, d, name, enemiesCount=n, burstCount=bursts, **kw)
def keep(s, d, n, name=None, **kw): return clip("MaintainWave", s, d, name, enemiesCount=n, **kw)
def ring(s, n, name=None, **kw): return clip("BurstWave", s, 10, name, enemiesCount=n, burstCount=1, circularSpawn=True, **kw)
def hp(v): return {"useHPOverride": True, "hpOverride": v}
hp_override = hp
def cam(s, d, size, ease, name=None): return clip("CameraControl", s, d, name, targetCameraSize=size, easingType=ease)
def boss(s, t, chest=False, offset=(0, 1.5)):
    d = {"bossType": t, "bossSpawnOffsetFromPlayer": list(offset)}
    if chest: d["shouldSpawnChest"] = True
    return {"kind": "Boss", "start": s, "duration": 10, "data": d}

ENEMY_HP = {e["type"]: e["tuning"]["hp"] for e in json.load(open(root + "/../data/enemies.json"))["enemies"]}
STAGE_HP = {i + 1: st["enemyHP"] for i, st in enumerate(json.load(open(root + "/../data/stages.json"))["stages"])}


def schedule(tracks, duration, stage_hp):
    """Spawns and hit points per minute as the content test counts them (nothing dies, so a maintain wave
    fills once at its start)."""
    minutes = int(-(-duration // 60))
    count, hp = [0.0] * minutes, [0.0] * minutes
    def add(t, n, h):
        m = min(int(t // 60), minutes - 1)
        count[m] += n; hp[m] += n * h
    for kind, _, enemy, clips in tracks:
        if kind != "WaveTrack":
            continue
        for c in clips:
            d = c["data"]; wo = d.get("waveOverride", {})
            h = wo["hpOverride"] if wo.get("useHPOverride") else ENEMY_HP[enemy] * stage_hp
            if c["kind"] == "MaintainWave":
                add(c["start"], d["enemiesCount"], h)
            elif c["kind"] == "BurstWave":
                for i in range(d["burstCount"]):
                    add(c["start"] + c["duration"] / d["burstCount"] * i, d["enemiesCount"], h)
            else:
                t = c["start"]
                while t < c["start"] + c["duration"] - 1e-9:
                    step = min(1.0, c["start"] + c["duration"] - t)
                    add(t, d["continuousSpawnPerSecond"] * step, h)
                    t += step
    return count, hp


def backbone(name, enemy, tracks, duration, stage_hp, base, growth=1.1, first_hp=None):
    """The stage's steady stream: one continuous clip a minute, at least `base[m]` a second, raised where
    needed so that every minute brings more enemies and more hit points than the one before."""
    count, hp = schedule(tracks, duration, stage_hp)
    h = ENEMY_HP[enemy] * stage_hp
    clips, prev_c, prev_h = [], 0, 0
    for m in range(len(count)):
        length = min(60, duration - m * 60)
        rate = base[min(m, len(base) - 1)]
        need_c = (prev_c * growth - count[m]) / length
        need_h = (prev_h * growth - hp[m]) / (length * h)
        rate = round(max(rate, need_c, need_h) + 0.05, 1)
        hm = first_hp if (m == 0 and first_hp) else h
        if m == 0 and first_hp:
            clips.append(cont(0, length, rate, "frail at first", override=hp_override(first_hp)))
        else:
            clips.append(cont(m * 60, length, rate))
        prev_c = count[m] + rate * length
        prev_h = hp[m] + rate * length * hm
    tracks.append(("WaveTrack", name, enemy, clips))
    return tracks


def write(path, comment, duration, tracks):
    lines = ['{', '  "comment": %s,' % json.dumps(comment, ensure_ascii=False), '  "duration": %d,' % duration, '  "tracks": [']
    # a track plays one clip at a time: clips that overlap go to further tracks of the same enemy
    split = []
    for kind, name, enemy, clips in tracks:
        lanes = []
        for c in sorted(clips, key=lambda c: c["start"]):
            for lane in lanes:
                if lane[-1]["start"] + lane[-1]["duration"] <= c["start"]:
                    lane.append(c)
                    break
            else:
                lanes.append([c])
        for i, lane in enumerate(lanes):
            split.append((kind, name if i == 0 else "%s %d" % (name, i + 1), enemy, lane))
    out = []
    for kind, name, enemy, clips in split:
        head = '    { "kind": "%s", "name": %s, ' % (kind, json.dumps(name))
        if enemy: head += '"data": { "enemyType": "%s" }, ' % enemy
        head += '"clips": ['
        body = ",\n".join("      " + json.dumps(c, ensure_ascii=False).replace('{"', '{ "').replace('}', ' }').replace('":', '":') for c in clips)
        out.append(head + "\n" + body + "\n    ] }")
    lines.append(",\n".join(out))
    lines += ['  ]', '}']
    text = "\n".join(lines) + "\n"
    json.loads(text)
    open(path, "w").write(text)
    n = int(path[-6])
    c, h = schedule(split, duration, STAGE_HP[n])
    print("stage%d" % n, [round(x) for x in c], [round(x) for x in h])

# ---- stage 5: Ember Caldera (open field), 6 minutes
T5 = [
 ("CameraTrack", "camera", None, [cam(0, 5, 5.4, "SineOut", "open the caldera"), cam(235, 8, 5.0, "SineInOut", "close in for the crab"),
                                   cam(280, 8, 6.0, "BackOut", "widen after the crab"), cam(320, 12, 6.6, "CubicInOut", "widest for the end")]),
 ("WaveTrack", "skitter", "Bug", [cont(10, 50, 0.5, override=hp(1.5)), keep(60, 120, 14, "a cloud of bugs"), keep(180, 180, 32),
                                  ring(90, 24, "a ring closes in fast", override={"useSpeedOverride": True, "speedOverride": 1.7}),
                                  ring(210, 36), ring(320, 48, override=hp(6))]),
 ("WaveTrack", "crawlers", "Hand", [cont(40, 80, 0.35, "hands crawl in"), cont(120, 120, 0.6), keep(240, 120, 26, "a grasping crowd")]),
 ("WaveTrack", "tanks", "FireSlime", [ring(70, 8, "a ring of fire slimes"), ring(160, 10), burst(200, 60, 6, 3), ring(280, 14), keep(300, 60, 14)]),
 ("WaveTrack", "chargers", "StagBeetle", [burst(90, 60, 3, 3, "stag beetles charge"), burst(180, 60, 4, 3),
                                          keep(250, 110, 8, "a herd", override={"disableOffscreenTeleport": True})]),
 ("BossTrack", "boss", None, [boss(245, "Crab"), boss(305, "MegaSlime", chest=True, offset=(0, 2))]),
]
backbone("the field", "Pumpkin", T5, 360, STAGE_HP[5], [0.8, 1.6, 2.4, 3.0, 3.6, 4.4], first_hp=2)
write(root + "/stage5.json",
 "Stage 5, Ember Caldera: six minutes on an open field of cooled lava. Pumpkins and bugs open it, hands crawl in from 0:40, "
 "fire slimes come in rings and stag beetles charge from 1:30; the crab surfaces at 4:05 and the mega slime comes at 5:05, and the "
 "last minute is a flood of all of them.", 360, T5)

# ---- stage 6: Drowned Marsh (vertical strip), 7 minutes
T6 = [
 ("CameraTrack", "camera", None, [cam(0, 5, 5.4, "SineOut", "open the marsh"), cam(158, 7, 5.0, "SineInOut", "close in for the queen"),
                                   cam(195, 8, 6.0, "BackOut"), cam(350, 12, 6.6, "CubicInOut", "widest for the end")]),
 ("WaveTrack", "drifters", "PurpleJellyfish", [cont(30, 90, 0.4, "purple jellyfish drift up"), burst(120, 60, 8, 4), keep(200, 220, 12),
                                                ring(250, 24, "a ring of them closes in"), ring(380, 24, override=hp(18))]),
 ("WaveTrack", "stream", "Wasp", [burst(50, 40, 8, 3, "wasps stream along the causeway"), cont(100, 80, 0.8), keep(210, 210, 14, "the swarm"),
                                  ring(140, 30, "a fast ring", override={"useSpeedOverride": True, "speedOverride": 1.8}),
                                  ring(320, 40, override=hp(6))]),
 ("WaveTrack", "roots", "Plant", [burst(80, 100, 3, 4, "plants root in the reeds"), keep(200, 220, 8)]),
 ("WaveTrack", "chargers", "StagBeetle", [burst(150, 60, 3, 2), keep(300, 120, 6, override={"disableOffscreenTeleport": True})]),
 ("BossTrack", "boss", None, [boss(165, "QueenWasp"), boss(345, "Mask", chest=True, offset=(0, 2))]),
]
backbone("the bog", "Slime", T6, 420, STAGE_HP[6], [0.9, 1.6, 2.3, 2.9, 3.3, 3.6, 4.0], first_hp=2)
write(root + "/stage6.json",
 "Stage 6, Drowned Marsh: seven minutes on a causeway through the bog. Slimes and purple jellyfish rise from the water, "
 "wasps stream along the strip and plants root in the reeds; the queen wasp comes at 2:45 and the mask at 5:45, and the last "
 "minute is a swarm.", 420, T6)

# ---- stage 7: Fallen Keep (horizontal strip), 7 minutes
T7 = [
 ("CameraTrack", "camera", None, [cam(0, 5, 5.4, "SineOut", "open the keep"), cam(172, 8, 5.0, "SineInOut", "close in for the bell"),
                                   cam(210, 8, 6.0, "BackOut"), cam(350, 12, 6.6, "CubicInOut", "widest for the end")]),
 ("WaveTrack", "crawlers", "Hand", [cont(20, 100, 0.5, override=hp(4)), keep(120, 300, 9, "a grasping crowd")]),
 ("WaveTrack", "watchers", "Eye", [burst(60, 60, 5, 3, "eyes watch"), keep(150, 270, 6)]),
 ("WaveTrack", "hunters", "Vampire", [burst(90, 60, 3, 3), burst(200, 60, 6, 3), keep(300, 120, 10, "hunters", override={"disableOffscreenTeleport": True})]),
 ("WaveTrack", "shadows", "ShadeBat", [ring(110, 16, "shade bats sweep the hall in rings"), cont(140, 100, 0.65),
                                       ring(230, 24, "a fast ring", override={"useSpeedOverride": True, "speedOverride": 1.8}),
                                       keep(260, 160, 14), ring(330, 48), ring(390, 60, override=hp(12))]),
 ("WaveTrack", "drifters", "PurpleJellyfish", [cont(240, 180, 0.65)]),
 ("BossTrack", "boss", None, [boss(180, "Bell"), boss(330, "Mask", chest=True, offset=(0, 2))]),
]
backbone("the hall", "Bat", T7, 420, STAGE_HP[7], [0.8, 1.3, 1.8, 2.3, 2.8, 3.3, 3.8], first_hp=1.5)
write(root + "/stage7.json",
 "Stage 7, Fallen Keep: seven minutes along the broken halls of a keep. Bats and hands come first, eyes watch from 1:00, "
 "vampires hunt and shade bats sweep the hall in rings; the bell tolls at 3:00 and the mask returns at 5:30 before the "
 "last rush.", 420, T7)

# ---- stage 8: Starless Rift (closed field), 8 minutes
T8 = [
 ("CameraTrack", "camera", None, [cam(0, 5, 5.6, "SineOut", "open the rift"), cam(172, 8, 5.2, "SineInOut", "close in for the queen"),
                                   cam(210, 8, 6.2, "BackOut"), cam(400, 12, 6.8, "CubicInOut", "widest for the end")]),
 ("WaveTrack", "drift", "ShadeJellyfish", [cont(40, 80, 0.4, "shade jellyfish drift in (frail at first)", override=hp(6)), keep(120, 180, 5), keep(300, 180, 5),
                                                                                      ring(280, 10, "a slow ring", override={"useSpeedOverride": True, "speedOverride": 0.7}), ring(450, 48, override=hp(40))]),
 ("WaveTrack", "hunters", "ShadeVampire", [burst(100, 60, 1, 3, "shade vampires hunt", override=hp(30)), burst(180, 80, 1, 4),
                                           keep(300, 180, 2, override={"disableOffscreenTeleport": True})]),
 ("WaveTrack", "watchers", "Eye", [burst(70, 60, 4, 3, override=hp(8)), keep(160, 320, 3)]),
 ("WaveTrack", "crawlers", "Hand", [cont(20, 120, 0.5, override=hp(4)), keep(140, 340, 6)]),
 ("WaveTrack", "chargers", "StagBeetle", [burst(130, 60, 2, 3, override=hp(20)), keep(260, 30, 3, override={"disableOffscreenTeleport": True}), keep(290, 190, 4, override={"disableOffscreenTeleport": True})]),
 ("BossTrack", "boss", None, [boss(180, "QueenWasp"), boss(400, "Void", chest=True, offset=(0, 2))]),
]
backbone("the shadows", "ShadeBat", T8, 480, STAGE_HP[8], [0.5, 0.9, 1.2, 1.5, 1.8, 2.1, 2.4, 2.7], first_hp=1.5)
write(root + "/stage8.json",
 "Stage 8, Starless Rift: eight minutes inside the walled rift. The shade family comes through: shade bats at once, shade "
 "jellyfish from 0:40, shade vampires from 1:40, with eyes, hands and stag beetles among them; the queen wasp comes at 3:00 and the void "
 "opens at 6:40 for the end.", 480, T8)
