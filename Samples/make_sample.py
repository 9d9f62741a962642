"""Writes the sample presentation to the file that the argument names. Lengths are in points, on slides of 960 x 540."""

import sys

from pptx_writer import Slide, write_presentation


def title_slide():
    slide = Slide("TitleLayout", notes="これは、見本のプレゼンテーションです。")
    slide.add_placeholder('type="ctrTitle"', "タイトル", ["Sprevikへようこそ"])
    slide.add_placeholder('type="subTitle" idx="1"', "サブタイトル", ["スライドに、声をつけよう"])
    return slide


def content_slide(title, **settings):
    slide = Slide("ContentLayout", **settings)
    slide.add_placeholder('type="title"', "タイトル", [title])
    slide.add_slide_number()
    return slide


def features_slide():
    slide = content_slide("できること", notes="マイクは要りません。", transition="<p:fade/>")
    features = ["台本を声で読み上げる", "読みとアクセントを整える", "効果音と音楽を重ねる"]
    body = slide.add_placeholder('idx="1"', "本文", features)
    slide.fade_in_by_paragraph(body, len(features))
    return slide


def steps_slide():
    slide = content_slide("三つの手順", notes="途中で、いつでも試しに聞けます。", transition='<p:wipe dir="r"/>')
    with slide.group("手順", (72, 200, 816, 180)):
        for index, (step, colour) in enumerate([("読み込む", "tx2"), ("台本を書く", "accent1"), ("書き出す", "accent2")]):
            slide.add_shape(step, "homePlate", (72 + 278 * index, 200, 260, 180), colour, step)
    return slide


def hidden_slide():
    slide = content_slide("非表示のスライド", notes="このノートも、読み上げられません。", is_hidden=True)
    slide.add_placeholder('idx="1"', "本文", ["動画には入りません"])
    return slide


def outputs_slide():
    slide = content_slide("書き出し", notes="さっそく、試してみましょう。", transition="<p:fade/>")
    rows = [["形式", "使い道"], ["動画", "配信する"], ["音声付きスライド", "自動で再生する"]]
    slide.add_table("書き出しの形式", (72, 170, 816, 252), rows)
    return slide


if __name__ == "__main__":
    write_presentation(sys.argv[1], [title_slide(), features_slide(), steps_slide(), hidden_slide(), outputs_slide()])
