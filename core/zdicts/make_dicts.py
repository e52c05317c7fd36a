#!/usr/bin/env python3
"""Trains the built-in zstd dictionaries for request and response bodies.

The client compresses the JSON bodies it sends with the request dictionary and
accepts answers compressed with the response dictionary. Both sides need the
same files, so the output is written twice: next to this script (embedded into
the program at build time) and into tests/fake_service/zdicts/ (used by the
test service).

The samples are made up here: JSON requests and answers of the shape the
service speaks (sorted members, "aimsid", "reqId", "params"; answers with a
"status" object and "results"), filled from a seeded random generator so that
the training input is the same on every run.

Usage: make_dicts.py [--samples N]   (needs the zstd program)
"""

import argparse
import json
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FAKE_SERVICE_DIR = ROOT / "tests" / "fake_service" / "zdicts"

DATE_TAG = "210720"
DICTS = {
    # family: (file name, maximum size, dictionary id)
    "request": (f"im-zstd-dict-desktop-request-{DATE_TAG}.zdict", 141206, 210720),
    "response": (f"im-zstd-dict-desktop-response-{DATE_TAG}.zdict", 129641, 210721),
}

WORDS = (
    "hello hi ok thanks see you tomorrow meeting call later today please check the file "
    "report draft review done yes no maybe lunch coffee project release build test fixed "
    "bug issue link photo video sticker chat group channel thread task deadline status "
    "weekend morning evening send share forward reply edit delete pinned message contact"
).split()
NAMES = ["Anna", "Boris", "Clara", "Dmitri", "Elena", "Farid", "Greta", "Hugo", "Irina", "Jonas", "Kira", "Lev"]
SURNAMES = ["Ivanova", "Miller", "Novak", "Petrov", "Schmidt", "Sokolova", "Weber", "Young"]
METHODS = [
    "getHistory", "getHistoryBatch", "setDlgState", "sendIM", "getUserInfo", "getRecentWriters",
    "getChatInfo", "getChatMembers", "search", "conference/create", "getStickerPack",
    "getFileInfo", "getReactions", "addReaction", "updateTask", "getThreadSubscribers",
    "deleteMsg", "setDraft", "getPresence", "getSmartReplies",
]


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def text(self, lo=1, hi=14):
        return " ".join(self.r.choice(WORDS) for _ in range(self.r.randint(lo, hi)))

    def uid(self):
        kind = self.r.random()
        if kind < 0.5:
            return str(self.r.randint(100000000, 999999999))
        if kind < 0.8:
            return f"{self.r.choice(NAMES).lower()}.{self.r.choice(SURNAMES).lower()}@palvex.invalid"
        return f"{self.r.randint(100000, 999999)}@chat.agent"

    def msg_id(self):
        return self.r.randint(7_000_000_000_000_000_000, 7_300_000_000_000_000_000)

    def ts(self):
        return self.r.randint(1_690_000_000, 1_720_000_000)

    def aimsid(self):
        return "".join(self.r.choice("0123456789abcdef") for _ in range(8)) + ".%d.%d:%s" % (
            self.r.randint(10**8, 10**9), self.r.randint(10**8, 10**9), self.uid())

    def req_id(self):
        return f"{self.r.randint(1, 50000)}-{self.ts()}"

    def person(self):
        first, last = self.r.choice(NAMES), self.r.choice(SURNAMES)
        p = {"sn": self.uid(), "friendly": f"{first} {last}", "firstName": first, "lastName": last}
        if self.r.random() < 0.3:
            p["nick"] = f"{first.lower()}{self.r.randint(1, 99)}"
        if self.r.random() < 0.1:
            p["official"] = 1
        return p

    def message(self, chat):
        m = {"msgId": self.msg_id(), "time": self.ts(), "wid": self.guid(), "outgoing": self.r.random() < 0.4}
        kind = self.r.random()
        if kind < 0.75:
            m["text"] = self.text()
        elif kind < 0.9:
            m["text"] = f"https://files.palvex.invalid/get/{self.file_id()}"
            m["filesharing"] = [{"mime": self.r.choice(["image/jpeg", "video/mp4", "application/pdf"]),
                                 "fileId": self.file_id(), "size": self.r.randint(1000, 9_000_000)}]
        else:
            m["sticker"] = {"id": f"ext:{self.r.randint(1, 200)}:sticker:{self.r.randint(1, 80)}"}
        if chat:
            m["chat"] = {"sender": self.uid(), "name": self.text(1, 3)}
        if self.r.random() < 0.2:
            m["reactions"] = {"exist": True}
        if self.r.random() < 0.1:
            m["parts"] = [{"mediaType": "quote", "sn": self.uid(), "msgId": self.msg_id(), "text": self.text()}]
        return m

    def guid(self):
        h = "".join(self.r.choice("0123456789abcdef") for _ in range(32))
        return f"{h[:8]}-{h[8:12]}-{h[12:16]}-{h[16:20]}-{h[20:]}".upper()

    def file_id(self):
        return "".join(self.r.choice("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") for _ in range(33))

    def params(self, method):
        r = self.r
        if method in ("getHistory", "getHistoryBatch"):
            p = {"sn": self.uid(), "fromMsgId": self.msg_id(), "count": r.choice([-50, -30, 30, 50]),
                 "patchVersion": str(r.randint(1, 9999)), "lang": r.choice(["en", "de", "ru"])}
            if method == "getHistoryBatch":
                p["ids"] = [self.msg_id() for _ in range(r.randint(1, 10))]
            return p
        if method == "setDlgState":
            return {"sn": self.uid(), "lastRead": self.msg_id(), "delUpTo": None if r.random() < 0.8 else self.msg_id()}
        if method == "sendIM":
            p = {"sn": self.uid(), "message": self.text(1, 40), "notifyDelivery": True, "offlineIM": True,
                 "wid": self.guid(), "mentions": []}
            if r.random() < 0.2:
                p["parts"] = [{"mediaType": "reply", "msgId": self.msg_id(), "sn": self.uid(), "text": self.text()}]
            return p
        if method in ("getUserInfo", "getPresence"):
            return {"sn": self.uid(), "lang": "en"} if r.random() < 0.7 else {"ids": [self.uid() for _ in range(r.randint(2, 12))]}
        if method in ("getChatInfo", "getChatMembers", "getThreadSubscribers"):
            return {"sn": f"{r.randint(100000, 999999)}@chat.agent", "memberLimit": r.choice([20, 50, 100]),
                    "cursor": self.file_id() if r.random() < 0.3 else ""}
        if method == "search":
            return {"keyword": self.text(1, 3), "count": 20, "phonebook": []}
        if method == "conference/create":
            return {"name": self.text(1, 4), "members": [self.uid() for _ in range(r.randint(2, 8))], "type": "call"}
        if method in ("getReactions", "addReaction"):
            return {"chatId": self.uid(), "msgIds": [self.msg_id() for _ in range(r.randint(1, 5))],
                    "reactions": ["👍", "❤️", "😂"][: r.randint(1, 3)]}
        if method == "updateTask":
            return {"taskId": self.guid(), "task": {"title": self.text(2, 6), "assignee": self.uid(),
                                                    "endTime": self.ts(), "status": r.choice(["new", "in_progress", "ready"])}}
        if method == "setDraft":
            return {"sn": self.uid(), "draft": {"text": self.text(), "time": self.ts()}}
        return {"sn": self.uid(), "msgIds": [self.msg_id()], "fileId": self.file_id()}

    def request(self):
        method = self.r.choice(METHODS)
        body = {"aimsid": self.aimsid(), "reqId": self.req_id(), "params": self.params(method)}
        return json.dumps(body, sort_keys=True, separators=(",", ":"), ensure_ascii=False)

    def results(self, method):
        r = self.r
        if method in ("getHistory", "getHistoryBatch"):
            chat = r.random() < 0.4
            return {"messages": [self.message(chat) for _ in range(r.randint(1, 30))],
                    "lastMsgId": self.msg_id(), "patchVersion": str(r.randint(1, 9999)),
                    "persons": [self.person() for _ in range(r.randint(1, 4))],
                    "yours": {"lastRead": self.msg_id()}, "theirs": {"lastDelivered": self.msg_id()}}
        if method in ("getChatInfo", "getChatMembers", "getThreadSubscribers"):
            return {"name": self.text(1, 4), "about": self.text(0, 20), "membersCount": r.randint(2, 5000),
                    "members": [{"sn": self.uid(), "role": r.choice(["member", "admin", "readonly"])} for _ in range(r.randint(1, 40))],
                    "persons": [self.person() for _ in range(r.randint(1, 10))], "cursor": self.file_id()}
        if method in ("getUserInfo", "getPresence", "search"):
            return {"persons": [self.person() for _ in range(r.randint(1, 20))]}
        if method == "sendIM":
            return {"msgId": self.msg_id(), "histMsgId": self.msg_id(), "state": "sent", "ts": self.ts()}
        if method == "getReactions":
            return {"reactions": [{"msgId": self.msg_id(), "counters": [{"reaction": "👍", "count": r.randint(1, 30)}],
                                   "exist": True} for _ in range(r.randint(1, 5))]}
        if method == "getSmartReplies":
            return {"suggests": [{"type": "text", "data": self.text(1, 4)} for _ in range(r.randint(1, 6))]}
        return {"ok": True}

    def response(self):
        method = self.r.choice(METHODS)
        code = 20000 if self.r.random() < 0.95 else self.r.choice([40001, 40107, 40401, 50000])
        body = {"status": {"code": code}}
        if code == 20000:
            body["results"] = self.results(method)
        else:
            body["status"]["reason"] = self.text(2, 5)
        return json.dumps(body, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def train(family, make_sample, count, workdir):
    name, max_size, dict_id = DICTS[family]
    samples = workdir / family
    samples.mkdir()
    for i in range(count):
        (samples / f"{i:06d}.json").write_text(make_sample(), encoding="utf-8")
    out = workdir / name
    subprocess.run(["zstd", "--train", "-q", "-r", str(samples), "-o", str(out), f"--maxdict={max_size}",
                    f"--dictID={dict_id}"], check=True)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--samples", type=int, default=20000, help="samples per family")
    args = parser.parse_args()

    if not shutil.which("zstd"):
        sys.exit("the zstd program is needed (Debian package zstd)")

    FAKE_SERVICE_DIR.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        outputs = [train("request", Gen(1).request, args.samples, work),
                   train("response", Gen(2).response, args.samples, work)]
        for out in outputs:
            for target in (HERE / out.name, FAKE_SERVICE_DIR / out.name):
                shutil.copyfile(out, target)
                print(f"{target.relative_to(ROOT)}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
