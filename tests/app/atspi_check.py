"""The main window as a screen reader reads it through AT-SPI.

Run by atspi_test.sh with the program started on basic.mkv. Every wait is
bounded; the first failed check ends the script with status 1.
"""
import os
import subprocess
import sys
import time

import pyatspi

# What the program shows in each language the test runs it in (the
# LANGUAGE it is started with).
TEXTS = {
    "zh_CN": {
        "lines": [
            "轨道 1: video, V_MPEG4/ISO/AVC [und]",
            "轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)",
            "轨道 3: audio, A_AAC [jpn]  (2ch, 44100hz)",
            "轨道 4: subtitles, S_TEXT/UTF8 [chi] Sub: title",
            "附件: cover.jpg, image/jpeg, 12 字节 (Front cover)",
            "附件: notes.txt, text/plain, 21 字节",
            "章节: 2",
        ],
        "buttons": ["选择输入文件", "选择输出目录", "全选", "全不选", "提取", "中止", "暂停",
                    "关于...", "批处理?..."],
        "check_all": "全选", "uncheck_all": "全不选",
        "source": "输出至来源目录", "progress": "提取进度",
        "fields": ["输入文件:", "输出目录:"], "list": "轨道:",
        "chapter_label": "章节格式:", "chapter_name": "章节格式",
    },
    "zh_TW": {
        "lines": [
            "軌道 1: 視訊, V_MPEG4/ISO/AVC [und]",
            "軌道 2: 音訊, A_AC3 [ger] Kommentar (6ch, 48000 Hz)",
            "軌道 3: 音訊, A_AAC [jpn]  (2ch, 44100 Hz)",
            "軌道 4: 字幕, S_TEXT/UTF8 [chi] Sub: title",
            "附件: cover.jpg, image/jpeg, 12 位元組 (Front cover)",
            "附件: notes.txt, text/plain, 21 位元組",
            "章節: 2",
        ],
        "buttons": ["選擇輸入檔案", "選擇輸出資料夾", "全選", "全不選", "擷取", "中止", "暫停",
                    "關於...", "預覽命令..."],
        "check_all": "全選", "uncheck_all": "全不選",
        "source": "輸出至來源資料夾", "progress": "擷取進度",
        "fields": ["輸入檔案:", "輸出資料夾:"], "list": "軌道:",
        "chapter_label": "章節格式:", "chapter_name": "章節格式",
    },
    "en": {
        "lines": [
            "Track 1: video, V_MPEG4/ISO/AVC [und]",
            "Track 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)",
            "Track 3: audio, A_AAC [jpn]  (2ch, 44100hz)",
            "Track 4: subtitles, S_TEXT/UTF8 [chi] Sub: title",
            "Attachment: cover.jpg, image/jpeg, 12 bytes (Front cover)",
            "Attachment: notes.txt, text/plain, 21 bytes",
            "Chapters: 2",
        ],
        "buttons": ["Choose input file", "Choose output folder", "Check all", "Uncheck all",
                    "Extract", "Abort", "Pause", "About...", "Preview..."],
        "check_all": "Check all", "uncheck_all": "Uncheck all",
        "source": "Output to source folder", "progress": "Extraction progress",
        "fields": ["Input file:", "Output folder:"], "list": "Tracks:",
        "chapter_label": "Chapter format:", "chapter_name": "Chapter format",
    },
}
T = TEXTS[os.environ.get("LANGUAGE", "zh_CN").split(":")[0]]
LINES = T["lines"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, limit=30.0):
    """Calls probe() every 0.2 s until it returns something true."""
    deadline = time.monotonic() + limit
    while True:
        try:
            value = probe()
        except Exception:  # the tree may change under the walk
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.2)


def find_all(node, predicate, found=None):
    found = [] if found is None else found
    if predicate(node):
        found.append(node)
    for child in node:
        if child is not None:
            find_all(child, predicate, found)
    return found


def one(app, role, name):
    matches = find_all(app, lambda n: n.getRole() == role and n.name == name)
    if len(matches) != 1:
        fail("%d objects with role %s named %r" % (len(matches), role, name))
    return matches[0]


def has(node, state):
    return node.getState().contains(state)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Vessora":
            return app
    return None


def track_list(app):
    lists = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_LIST and n.name == T["list"])
    return lists[0] if len(lists) == 1 and lists[0].childCount == len(LINES) else None


def marks(app):
    lst = track_list(app)
    return [has(lst[i], pyatspi.STATE_CHECKED) for i in range(lst.childCount)]


def press(app, name):
    button = one(app, pyatspi.ROLE_PUSH_BUTTON, name)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%r has no Press action: %r" % (name, names))
    action.doAction(names.index("Press"))


app = wait_for("the application 'Vessora'", application)
lst = wait_for("the list of seven lines", lambda: track_list(app))

# Every control has a name to speak.
frames = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name.startswith("Vessora"))
if len(frames) != 1:
    fail("no main window named after the program")
for name in T["buttons"]:
    one(app, pyatspi.ROLE_PUSH_BUTTON, name)
one(app, pyatspi.ROLE_CHECK_BOX, T["source"])
one(app, pyatspi.ROLE_PROGRESS_BAR, T["progress"])
for name in T["fields"]:
    field = one(app, pyatspi.ROLE_TEXT, name)
    if not has(field, pyatspi.STATE_READ_ONLY):
        fail("%r is not reported read-only" % name)
# The drop-down list is named by its label, not by its value ("xml"), and
# labelled by the label, which is what screen readers speak.
combos = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX)
if len(combos) != 1:
    fail("expected one combo box")
labels = [r.getTarget(i).name for r in combos[0].getRelationSet()
          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
if labels != [T["chapter_label"]] or combos[0].name != T["chapter_name"]:
    fail("combo box labelled %r named %r" % (labels, combos[0].name))
if combos[0].childCount != 1 or combos[0][0].getRole() != pyatspi.ROLE_LIST:
    fail("the combo box's popup list is not its child")
if [combos[0][0][i].name for i in range(combos[0][0].childCount)] != ["xml", "ogm"]:
    fail("the combo box's entries are not xml and ogm")
unnamed = find_all(app, lambda n: n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX,
                                                  pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST,
                                                  pyatspi.ROLE_PROGRESS_BAR)
                   and not n.name
                   # the popup list of the combo box is named by the box
                   and not (n.getRole() == pyatspi.ROLE_LIST
                            and n.parent.getRole() == pyatspi.ROLE_COMBO_BOX))
if unnamed:
    fail("controls without a name: %r" % [n.getRoleName() for n in unnamed])

# The lines: one list item each, named without trailing blanks.
names = [lst[i].name for i in range(lst.childCount)]
if names != LINES:
    fail("list items %r" % names)
roles = {lst[i].getRole() for i in range(lst.childCount)}
if roles != {pyatspi.ROLE_LIST_ITEM}:
    fail("list item roles %r" % roles)

# Their check marks, as the buttons and the system-wide Ctrl+2 set them.
if any(marks(app)):
    fail("a line is checked at start")
press(app, T["check_all"])
wait_for("every line checked", lambda: all(marks(app)))
press(app, T["uncheck_all"])
wait_for("every line unchecked", lambda: not any(marks(app)))
subprocess.run(["xdotool", "key", "ctrl+2"], check=True)
wait_for("only line 2 checked", lambda: marks(app) == [i == 1 for i in range(len(LINES))])
print("accessibility tree as expected")
