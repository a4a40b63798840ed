#!/usr/bin/env python3
"""Collects every text the build-list scenes show into assets/strings/en.json.

Walks the scenes of assets/project.json "buildList", every template and data record they
name (recursively), and takes the texts a player reads: labels (Text.text), drop-down
options, dialogue lines, interaction prompts, signs and the names of creatures, weapons and
attachments. Keys already in en.json are kept (also hand-written ones: format keys,
captions); a new text gets a key named after where it is first met and its first words.

  tools/strings/extract.py           refresh en.json
  tools/strings/extract.py --check   exit 1 listing texts without a key, and en keys zh lacks

Texts left as they are: empty ones, numbers and symbols, single characters (key caps),
texts with Chinese in them (the publisher's bilingual screens) and language names.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# (component type or None for any, field): fields holding words a player reads.
SHOWN_FIELDS = {"text", "options", "lines", "interactText", "openInteractionText", "closeInteractionText",
                "lockedInteractionText", "_name", "attachmentName"}
SHOWN_TYPES_FOR_TEXT = {"Text", "RangeSign"}  # "text" is only words on these
KEEP_AS_IS = {"English", "NIGHTLAB", "N I G H T L A B", "II"}  # language names and the game's name
CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
LETTER = re.compile(r"[A-Za-z]")


def translatable(s):
    if not isinstance(s, str):
        return False
    t = s.strip()
    if len(t) < 2 or t in KEEP_AS_IS:
        return False
    if CJK.search(t) or not LETTER.search(t):
        return False
    return True


def camel(words):
    out = ""
    for i, w in enumerate(words):
        w = w.lower()
        out += w if i == 0 else w[:1].upper() + w[1:]
    return out


def slug(text, n=4):
    plain = re.sub(r"<[^>]*>", " ", text)
    words = re.findall(r"[A-Za-z0-9]+", plain)
    return camel(words[:n]) or "text"


def prefix_of(source):
    base = os.path.basename(source)
    base = base.split(".")[0]
    return base[:1].lower() + base[1:]


class Collector:
    def __init__(self):
        self.seen_files = set()
        self.found = {}  # text -> (source, kind) of its first sighting
        self.sources = {}  # text -> set of sources
        self.order = []

    def add(self, text, source, kind):
        if not translatable(text):
            return
        if text not in self.found:
            self.found[text] = (source, kind)
            self.order.append(text)
        self.sources.setdefault(text, set()).add(source)

    def data_file(self, rel):
        """A template name or a data path under assets/ that exists, else None."""
        if not isinstance(rel, str) or not rel or "/" in rel and not rel.endswith(".json"):
            return None
        for cand in (os.path.join(ASSETS, "templates", rel + ".json"), os.path.join(ASSETS, rel)):
            if cand.endswith(".json") and os.path.isfile(cand):
                return cand
        return None

    def file(self, path):
        path = os.path.normpath(path)
        if path in self.seen_files:
            return
        self.seen_files.add(path)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        self.walk(doc, path, None)

    def walk(self, v, source, ctype):
        if isinstance(v, dict):
            # a component ("type") or a template's override of one ("component")
            t = next((v[k] for k in ("type", "component") if isinstance(v.get(k), str)), ctype)
            for k, x in v.items():
                if k == "template" and isinstance(x, str):
                    f = self.data_file(x)
                    if f:
                        self.file(f)
                    continue
                if k in SHOWN_FIELDS and (k != "text" or t in SHOWN_TYPES_FOR_TEXT):
                    kind = {"lines": "dialogue", "options": "option", "_name": "name",
                            "attachmentName": "name"}.get(k, "prompt" if "nteract" in k else "")
                    if isinstance(x, str):
                        self.add(x, source, kind)
                    elif isinstance(x, list):
                        for s in x:
                            self.add(s, source, kind)
                    continue
                if isinstance(x, str):
                    f = self.data_file(x)
                    if f and f != source:
                        self.file(f)
                else:
                    self.walk(x, source, t)
        elif isinstance(v, list):
            for x in v:
                if isinstance(x, str):
                    f = self.data_file(x)
                    if f and f != source:
                        self.file(f)
                else:
                    self.walk(x, source, ctype)


def collect():
    with open(os.path.join(ASSETS, "project.json"), encoding="utf-8") as f:
        project = json.load(f)
    c = Collector()
    for scene in project["buildList"]:
        c.file(os.path.join(ASSETS, "scenes", scene + ".scene.json"))
    return c


def load(name):
    path = os.path.join(ASSETS, "strings", name)
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def new_key(c, text, taken):
    source, kind = c.found[text]
    where = "common" if len(c.sources[text]) > 1 else prefix_of(source)
    parts = [where] + ([kind] if kind else []) + [slug(text)]
    key = ".".join(parts)
    if key in taken and text.upper() == text:
        key += "Title"  # "CONTROLS" beside "Controls"
    n = 2
    base = key
    while key in taken:
        key = "%s%d" % (base, n)
        n += 1
    return key


def write(path, table):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, indent=2, sort_keys=True)
        f.write("\n")


def main():
    check = "--check" in sys.argv
    c = collect()
    en = load("en.json")
    zh = load("zh.json")
    have = {v: k for k, v in sorted(en.items(), reverse=True)}
    missing = [t for t in c.order if t not in have]
    if check:
        bad = ["no key: %r (%s)" % (t, os.path.relpath(c.found[t][0], ASSETS)) for t in missing]
        bad += ["zh.json lacks %s" % k for k in sorted(en) if k not in zh]
        for b in bad:
            print(b)
        return 1 if bad else 0
    taken = set(en)
    for t in missing:
        k = new_key(c, t, taken)
        taken.add(k)
        en[k] = t
    os.makedirs(os.path.join(ASSETS, "strings"), exist_ok=True)
    write(os.path.join(ASSETS, "strings", "en.json"), en)
    print("en.json: %d keys (%d new); zh.json lacks %d" % (len(en), len(missing), len([k for k in en if k not in zh])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
