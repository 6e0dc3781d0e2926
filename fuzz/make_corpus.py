#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/ from files in the repository.

  nrbf          the save files the tests keep (and any given on the command line)
  save_records  <record selector byte> + a typical stored text of that record, and a few odd ones
  data_loaders  <loader selector byte> + the shipped data file that loader reads
  host          bursts of host messages: <method selector byte> + payload, one per line
The selector orders are the targets' own (save_records.cpp's kinds, data_loaders.cpp's Loaders(),
host.cpp's kMethods); keep them in step when a target's list changes.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

RECORDS = [  # save_records.cpp, in order
    '{"maxReachedStageId":2,"selectedStageId":1,"isPlaying":true,"time":61.25,"resetAbilities":false,"xpLevel":3,"xp":12.5,"enemiesKilled":40,"loadedBefore":true}',
    '{"boughtCharacterIds":[0,2],"selectedCharacterId":2}',
    '{"amount":150}',
    '{"savedUpgrades":[{"upgradeType":0,"level":1},{"upgradeType":3,"level":0}]}',
    '{"savedAbilities":[{"abilityType":1000,"level":2},{"abilityType":4,"level":0}],"removedAbilities":[7]}',
    '{"soundVolume":0.5,"musicVolume":-0.0}',
    '{"isVibrationEnabled":true}',
    '{"activeInput":1}',
]
ODD_RECORDS = ['{"savedUpgrades":7}', '[]', '{"amount":1e999}', '{"boughtCharacterIds":"all"}', 'not json']

LOADERS = [  # data_loaders.cpp's Loaders(), in order
    "data/abilities.json", "data/characters.json", "data/enemies.json", "data/experience.json", "data/drops.json",
    "data/fields.json", "data/dissolve.json", "data/stages.json", "data/hud.json", "data/upgrades.json",
    "data/currencies.json", "data/physics_layers.json", "timelines/stage1.json", "anim/enemies/Bat.json",
    "input/InputAsset.json", "sounds/database/AudioDatabase.json", "data/abilities_templates.json",
    "data/weapons_templates.json", "data/drops_templates.json", "data/enemies.json#templates",
    "data/characters.json#templates", "data/characters.json#player", "data/fields.json#templates",
]

METHODS = [  # host.cpp's kMethods, in order
    "callMsg", "callFail", "callChannel", "callImgArr", "callBool", "callYSVal", "callAbPath", "abMask",
    "callAcceptOperate", "callNaviteData", "hideNavite", "callIconNaviteData", "hideIconNavite", "IconSetActive",
    "callSHowPP", "OpenPrivacyPolicy", "AdjustCanvasScalers", "notAMessage",
]
BURSTS = [
    [("callChannel", '{"channelName":"vivo","mail":"a@b","entrance":"true_false_true","safeSize":40}')],
    [("callMsg", "ok"), ("callFail", "video closed")],
    [("AdjustCanvasScalers", "1080_1920"), ("AdjustCanvasScalers", "0_0")],
    [("callImgArr", "2_JCL_iVBORw0KGgo=")],
    [("callNaviteData", '{"code":0,"adList":[{"type":7,"imgUrl":"http://127.0.0.1/a.png"}]}'), ("hideNavite", "")],
    [("callIconNaviteData", '{"code":0,"adList":[]}'), ("IconSetActive", "true")],
    [("callSHowPP", "jump"), ("OpenPrivacyPolicy", "")] * 3,
    [("callBool", "true"), ("callYSVal", "1"), ("callAbPath", "x"), ("abMask", "1"), ("callAcceptOperate", "")],
]


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    shutil.rmtree(os.path.join(HERE, "corpus"), ignore_errors=True)
    saves = [os.path.join(ROOT, "tests/game/save/fixtures/earlier/game_save")] + sys.argv[1:]
    for i, path in enumerate(saves):
        with open(path, "rb") as f:
            write("nrbf", f"save{i}", f.read())
    for i, text in enumerate(RECORDS):
        write("save_records", f"record{i}", bytes([i]) + text.encode())
        for k, odd in enumerate(ODD_RECORDS):
            write("save_records", f"record{i}-odd{k}", bytes([i]) + odd.encode())
    for i, name in enumerate(LOADERS):
        with open(os.path.join(ROOT, "assets", name.split("#")[0]), "rb") as f:
            write("data_loaders", f"loader{i}", bytes([i]) + f.read())
    for i, burst in enumerate(BURSTS):
        lines = [bytes([METHODS.index(m)]) + p.encode() for m, p in burst]
        write("host", f"burst{i}", b"\n".join(lines))


if __name__ == "__main__":
    main()
