#!/usr/bin/python3
"""What a screen reader gets from the web build: the browser's accessibility
tree, read through the DevTools protocol (Accessibility.getFullAXTree) in
Chromium while the game is played with the mouse and the keyboard.

It must hold, with the names and roles the desktop's screen readers get:
the main window with the start button, "Выход", the winnings and, once the
round is passed, the 42 cells; each prompt of a round with its title, its
question, on one line, and its one field, which reads what was typed; a page with its
three questions as forms named by their texts, their texts, their options
and their OK buttons. Each window's nodes lie inside the window's own: a
group named by its title, a prompt's too. What is not on screen (the cells before the round, a
page once closed and a touch later) is not in it. Nothing has to be pressed first to turn
the tree on.

Usage: web_accessibility.py SITE-FOLDER
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import BrowserError, Chromium  # noqa: E402
import web_play  # noqa: E402
from missing_build import missing_build  # noqa: E402
from web_play import (ADMITTED, BOARD_PLACE, HEIGHT, WIDTH, Failure, Game, Server,  # noqa: E402
                      cell_centre, check, top_slot)

NAME_QUESTION = "Введите Ваше имя (не более 25 символов.)"
# The texts of the page's labels that lie on more than one line.
WRAPPED_LABELS = """[...document.querySelectorAll('*')].map(e => e.shadowRoot).filter(Boolean)
    .flatMap(root => [...root.querySelectorAll('label')]).filter(label => {
        const range = document.createRange();
        range.selectNodeContents(label);
        return new Set([...range.getClientRects()].map(r => Math.round(r.top))).size > 1;
    }).map(label => label.textContent)"""


def describe(nodes):
    return "\n".join("  %s %r %r" % (n["role"], n["name"], n["description"]) for n in nodes
                     if n["role"] not in ("StaticText", "InlineTextBox", "generic"))


def one(nodes, role, name, description=None):
    found = [n for n in nodes if n["role"] == role and n["name"] == name
             and (description is None or n["description"] == description)]
    check(len(found) == 1, "%d nodes %s %r (%r), where the tree has:\n%s"
          % (len(found), role, name, description, describe(nodes)))
    return found[0]


def window_nodes(nodes, window):
    """The nodes of one window: those inside the node of the window (or
    prompt) itself."""
    parents = {n["id"]: n["parent"] for n in nodes}

    def inside(node):
        parent = node["parent"]
        while parent is not None:
            if parent == window["id"]:
                return True
            parent = parents.get(parent)
        return False
    return [n for n in nodes if inside(n)]


def tree_with(browser, condition, what, timeout=10):
    """The tree once a node in it meets the condition."""
    deadline = time.monotonic() + timeout
    while True:
        nodes = browser.accessibility_tree()
        if any(condition(n) for n in nodes):
            return nodes
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for %s in the tree:\n%s" % (what, describe(nodes)))
        time.sleep(0.05)


def play(site):
    server = Server(site)
    browser = Chromium(WIDTH, HEIGHT)
    try:
        browser.open(server.url)
        browser.wait_for("window.quorvaneShownAt !== undefined", 60)
        game = Game(browser, None)
        game.until("the main window", game.main_window_shown)
        tree = browser.accessibility_tree
        check(not any(n["role"] == "button" and "Screen Reader" in n["name"] for n in tree()),
              "the page asks to enable the screen reader")

        nodes = tree()
        main = window_nodes(nodes, one(nodes, "group", "Quorvane"))
        one(main, "button", "Начать отборочный тур")
        one(main, "button", "Выход", "Завершить игру")
        one(main, "LabelText", "0", "Ваш выигрыш, руб.")
        cells = [n["name"] for n in nodes if n["role"] == "button" and n["name"].isdigit()]
        check(not cells, "cells are read before the round: %s" % cells)

        questions = []

        def on_prompt(number):
            title = "Познакомимся?" if number == 0 else str(number)
            nodes = tree_with(browser, lambda n: n["role"] == "group" and n["name"] == title,
                              "the prompt %r" % title)
            prompt = window_nodes(nodes, one(nodes, "group", title))
            fields = [n for n in prompt if n["role"] == "textbox"]
            check(len(fields) == 1, "prompt %r has %d fields:\n%s"
                  % (title, len(fields), describe(prompt)))
            one(prompt, "button", "ОК")
            one(prompt, "button", "Отмена")
            labels = [n["name"] for n in prompt if n["role"] == "LabelText" and n["name"]]
            check(len(labels) == 1, "prompt %r reads %s" % (title, labels))
            if number == 0:
                check(labels == [NAME_QUESTION], "the name prompt asks %r" % labels)
            questions.append(labels[0])
            wrapped = browser.evaluate(WRAPPED_LABELS)
            check(not wrapped, "prompt %r has labels on more lines than one, which a screen "
                  "reader reads by their lines, going up the last first: %s" % (title, wrapped))

        game.sit_round(ADMITTED, on_prompt)
        check(len(set(questions)) == 21, "the prompts do not read 21 questions: %s" % questions)
        game.until("the board after admission", game.board_shown, 5)

        nodes = tree_with(browser, lambda n: n["name"] == ADMITTED[0], "the player's name")
        main = window_nodes(nodes, one(nodes, "group", "Quorvane"))
        one(main, "LabelText", ADMITTED[0], "Имя игрока")
        one(main, "group", "Табло")
        for n in range(1, 43):
            one(main, "button", str(n))

        browser.click(*game.main_place(cell_centre(1)))
        game.until("page 2", game.page_shown)
        title = "Вопросы 1, 2 и 3"
        nodes = tree_with(browser, lambda n: n["role"] == "group" and n["name"] == title,
                          "the page")
        page = window_nodes(nodes, one(nodes, "group", title))
        texts = [n["name"] for n in page if n["role"] == "LabelText"]
        for q in (1, 2, 3):
            forms = [n for n in page if n["role"] == "group"
                     and n["name"].startswith("Вопрос %d. " % q)]
            check(len(forms) == 1, "page 2 has %d groups of question %d:\n%s"
                  % (len(forms), q, describe(page)))
            text = forms[0]["description"]
            check(text and forms[0]["name"] == "Вопрос %d. %s" % (q, text),
                  "question %d reads %r, %r" % (q, forms[0]["name"], text))
            check(text in texts, "the text of question %d is not read: %s" % (q, texts))
            one(page, "button", "ОК: подтвердить ответ на вопрос %d" % q,
                "Закрывает вопрос %d и возвращает к табло" % q)
        options = [n["name"] for n in page if n["role"] == "radio"]
        check(len(options) == 12 and all(options),
              "page 2 has the options %s, not twelve named ones" % options)

        browser.click(*game.page_place(top_slot(2)["ok"]))
        game.until("page 2 to hide", game.board_shown)
        # A closed window leaves the page at the next key or touch, once a
        # screen reader has been told where the focus went.
        browser.click(*game.main_place(BOARD_PLACE))
        deadline = time.monotonic() + 10
        while any(n["name"] == title for n in tree()):
            check(time.monotonic() < deadline, "the closed page stays in the tree")
            time.sleep(0.05)
    finally:
        browser.close()
        server.close()


def main():
    site = sys.argv[1]
    if not web_play.program(site):
        missing_build("no web build in %s (./setup web --build-only makes it)" % site)
    try:
        play(site)
    except (Failure, BrowserError) as error:
        print("FAIL: %s" % error)
        return 1
    print("PASS: the accessibility tree reads the main window, the prompts and a page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
