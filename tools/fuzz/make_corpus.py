#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus (fuzz/corpus/<target>/) from the real assets and the
game's save records. Run it again after the content format or a record changes."""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"

SCENES = ["Loading", "Stage01", "Stage_Blank"]
TEMPLATES = ["Food/Tomato", "Stage/Block/Goal", "Stage/Block/Straight_C_Rock", "UI/Roulette", "Player"]
SETTINGS = [
    "ApplicationSetting", "BreadSkinPageSetting", "BreadSkinSetting", "FaceSkinPageSetting",
    "FaceSkinSetting", "HapticSetting", "LocalPushMessage_01", "MysteriousSkinSetting",
    "PublisherContactSetting", "PublisherSimulation", "RewardSetting", "SdkControllerSetting",
    "SkinPriceSetting", "StageBlockSetting", "StageOrderSetting", "StageRandomSetting",
    "Localization/Tables", "Localization/English",
]
RECORDS = {
    "have_skin_first_start": {"HaveSkin": ["BREAD_01"]},
    "have_skin_owned": {"HaveSkin": ["BREAD_01", "FACE_01", "BREAD_03", "FACE_02", "BREAD_03"]},
    "play_data_empty": {"details": []},
    "play_data": {"details": [{"Level": 1, "PlayCount": 3}, {"Level": 2, "PlayCount": 1},
                              {"Level": 2147483647, "PlayCount": 0}]},
    "app_data": {"id": "0F3C1A9E5B7D2C4E6A8B0D1F3E5C7A9B", "nickName": "", "avatarUrl": "",
                 "str_stoneNum": "999", "volume": 0.8, "isEffectOn": True, "isMusicOn": False,
                 "isShakeOn": True, "isfirstGame": True, "IsFirstTutorial_card": True,
                 "IsFirstTutorial_skill": True},
    "app_data_big_stones": {"str_stoneNum": "123456789012345678901234567890", "volume": 1},
    # Found by fuzzing: a volume beyond a float.
    "app_data_huge_volume": {"id": "x", "volume": 1e300},
}


def minify(path):
    return json.dumps(json.loads(path.read_text(encoding="utf-8")), ensure_ascii=False,
                      separators=(",", ":"))


def fresh(name):
    folder = CORPUS / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def main():
    out = fresh("content_scene")
    for name in SCENES:
        (out / f"{name}.json").write_text(minify(ASSETS / "scenes" / f"{name}.json"), encoding="utf-8")
    # Faults the reader once had: a number beyond a double, children nested past the limit.
    (out / "regress_number_beyond_double.json").write_text(
        '{"objects":[{"name":"A","position":[0,1e400,0]}]}', encoding="utf-8")
    (out / "regress_deep_children.json").write_text(
        '{"objects":[' + '{"children":[' * 60 + ']}' * 60 + ']}', encoding="utf-8")
    out = fresh("content_template")
    for name in TEMPLATES:
        file = ASSETS / "prefabs" / f"{name}.json"
        if file.exists():
            (out / (name.replace("/", "_") + ".json")).write_text(minify(file), encoding="utf-8")
    out = fresh("content_settings")
    for name in SETTINGS:
        text = minify(ASSETS / "settings" / f"{name}.json")
        (out / (name.replace("/", "_") + ".txt")).write_text(f"{name}\n{text}", encoding="utf-8")
    out = fresh("save_records")
    for name, record in RECORDS.items():
        (out / f"{name}.json").write_text(json.dumps(record, separators=(",", ":")), encoding="utf-8")


if __name__ == "__main__":
    main()
