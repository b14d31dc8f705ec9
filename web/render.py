#!/usr/bin/env python3
"""Renders the page's files from their Jinja2 templates (web/*.jinja), at build time.

    render.py page <page.json> <icons.json> <screenshots.json> <template folder> <site folder>
        index.html, vessmar.css and manifest.webmanifest, from the program's data
        (page.json, which web/page.cpp writes), the icons' list and the app's screenshots'
        (web/screenshots/)
    render.py worker <template folder> <site folder> <file>...
        sw.js, from the site's files as they stand: each with its Subresource Integrity
        digest ("sha384-" and the SHA-384 in base64; index.html listed as "./", the page's
        own address), and a version name made from those digests, so that any changed file
        gives a new one

Plain Jinja2, strict where a value goes wrong, and nothing is written unless every file
could be made:
  - a value a template takes that the data does not hold fails (StrictUndefined), naming
    the template's line: "vessmar.css.jinja:12: 'dict object' has no attribute 'focsu'";
  - text goes into each language only escaped for it: HTML escapes it (autoescape), JSON
    takes it through tojson, and CSS and JavaScript take only text of the data that needs
    no escaping there (a size, a colour, a digest); an object or a list of the data is
    written only through tojson.
A template's comments ({# #}) are left out of the page; a line that holds only a tag or a
comment leaves no line behind.
Example: with {"texts": {"copyCommand": "Kopiera"}}, the HTML template
'<div>{{ texts.copyCommand }}</div>' gives '<div>Kopiera</div>'."""
import base64
import hashlib
import json
import pathlib
import re
import sys
import traceback

import jinja2

# The page's files, each rendered from the template of its name and ".jinja".
PAGE_FILES = ("index.html", "vessmar.css", "manifest.webmanifest")
WORKER_FILE = "sw.js"

# Text that CSS and JavaScript strings take as it is.
PLAIN_TEXT = re.compile(r"[A-Za-z0-9 #.,()%+/=_-]*")


class RenderError(Exception):
    pass


class Text(str):
    """Text of the data, which each language takes only escaped for it (see finalize)."""


def marked(value):
    """The data with each of its texts a Text."""
    if isinstance(value, dict):
        return {key: marked(member) for key, member in value.items()}
    if isinstance(value, list):
        return [marked(item) for item in value]
    return Text(value) if isinstance(value, str) else value


def css_string(text):
    """A CSS string, quotes and all: a font's name. Example: "Arial" gives '"Arial"'."""
    return '"{}"'.format(text.replace("\\", "\\\\").replace('"', '\\"'))


def fail(message):
    """Ends the rendering with `message`, for a template that meets data it has no form for."""
    raise RenderError(message)


class Loader(jinja2.FileSystemLoader):
    """The templates of a folder. A comment opened inside another ("{#" before its "#}")
    is refused: it means that the one before has lost its end and hides the markup up to
    the next comment's end."""

    def get_source(self, environment, template):
        source, path, uptodate = super().get_source(environment, template)
        unclosed = re.search(r"\{#(?:(?!#\}).)*?(?=\{#)", source, re.S)
        if unclosed:
            line = source.count("\n", 0, unclosed.start()) + 1
            raise jinja2.TemplateSyntaxError("a comment without its end", line, template, path)
        return source, path, uptodate


def environment(folder):
    """The templates of `folder`, each escaping its values for the language its name says."""

    def language(name):
        return name.rsplit(".", 2)[-2]

    @jinja2.pass_context
    def finalize(context, value):
        kind = language(context.name)
        if isinstance(value, (dict, list)):
            raise RenderError(
                "an object or array of the data: a template takes it only through tojson"
            )
        if kind in ("css", "js") and isinstance(value, Text) and not PLAIN_TEXT.fullmatch(value):
            raise RenderError(f"{value!r} is text that {kind.upper()} would misread")
        if kind == "webmanifest" and isinstance(value, Text):
            raise RenderError(f"{value!r} is text that JSON takes only through tojson")
        return value

    env = jinja2.Environment(
        loader=Loader(str(folder)),
        undefined=jinja2.StrictUndefined,
        autoescape=lambda name: name is not None and language(name) == "html",
        finalize=finalize,
        trim_blocks=True,
        lstrip_blocks=True,
        keep_trailing_newline=True,
    )
    # JSON as it stands in the data (members in their order, text as UTF-8), written into a
    # page's script element or the manifest. "<", ">", "&" and "'" are escaped so that no
    # "</script>" can end the element, and DEL too: HTML takes it raw as a parse error.
    env.policies["json.dumps_function"] = lambda value, **options: json.dumps(
        value, ensure_ascii=False, **options
    ).replace("\x7f", "\\u007f")
    env.policies["json.dumps_kwargs"] = {}
    env.filters["cssString"] = css_string
    env.globals["fail"] = fail
    return env


def where(error):
    """The template and line that an error in rendering came from, as "file:line: "."""
    if isinstance(error, jinja2.TemplateSyntaxError):
        return f"{pathlib.Path(error.filename or error.name).name}:{error.lineno}: "
    for frame in reversed(traceback.extract_tb(error.__traceback__)):
        if frame.filename.endswith(".jinja"):
            return f"{pathlib.Path(frame.filename).name}:{frame.lineno}: "
    return ""


def render(env, name, data):
    try:
        return env.get_template(name + ".jinja").render(data)
    except jinja2.TemplateNotFound as error:
        raise RenderError(f"no template {error.name}") from error
    except (jinja2.TemplateError, RenderError, TypeError) as error:
        message = error.message if isinstance(error, jinja2.TemplateError) else str(error)
        raise RenderError(where(error) + message) from error


def read_json(path):
    try:
        return json.loads(pathlib.Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise RenderError(f"{path}: {error}") from error


def render_all(folder, names, data):
    """The files `names` rendered from their templates in `folder` with `data`:
    {name: text}."""
    env = environment(folder)
    values = marked(data)
    return {name: render(env, name, values) for name in names}


def page(data_path, icons_path, screenshots_path, folder, site):
    """The page's files from page.json, the icons' list and the screenshots' list."""
    data = read_json(data_path)
    data["icons"] = read_json(icons_path)
    data["screenshots"] = read_json(screenshots_path)
    return {site / name: text for name, text in render_all(folder, PAGE_FILES, data).items()}


def worker(folder, site, names):
    """The service worker from the site's files `names` (index.html as the page's address)."""
    files = []
    digests = ""
    for name in names:
        content = (site / name).read_bytes()
        digests += f"{name} {hashlib.sha384(content).hexdigest()}\n"
        integrity = base64.b64encode(hashlib.sha384(content).digest()).decode()
        files.append(
            {
                "address": "./" if name == "index.html" else name,
                "integrity": "sha384-" + integrity,
            }
        )
    version = "vessmar-" + hashlib.sha256(digests.encode()).hexdigest()[:16]
    texts = render_all(folder, [WORKER_FILE], {"version": version, "files": files})
    return {site / WORKER_FILE: texts[WORKER_FILE]}


def main(argv):
    if len(argv) == 6 and argv[0] == "page":
        make, arguments = page, (
            *argv[1:4],
            pathlib.Path(argv[4]),
            pathlib.Path(argv[5]),
        )
    elif len(argv) >= 3 and argv[0] == "worker":
        make, arguments = worker, (
            pathlib.Path(argv[1]),
            pathlib.Path(argv[2]),
            argv[3:],
        )
    else:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        files = make(*arguments)
    except (RenderError, OSError) as error:
        print(f"render.py: {error}", file=sys.stderr)
        return 1
    for path, text in files.items():
        path.write_text(text, encoding="utf-8", newline="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
