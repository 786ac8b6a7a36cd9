"""Puts the engine's script, its WebAssembly module (as base64) and the
page's script into the page template, giving one HTML file that needs
nothing else."""
import base64
import sys


def inline(script: str, name: str) -> str:
    if "</script" in script.lower():
        sys.exit(f"assemble.py: {name} holds '</script', which would end the element early")
    return "<script>\n" + script + "\n</script>"


def main() -> None:
    template, engine, wasm, glue, out = sys.argv[1:6]
    page = open(template, encoding="utf-8").read()
    module = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
    scripts = {
        "<!--ENGINE-->": inline(f'const QuiltmereModule = "{module}";\n'
                                + open(engine, encoding="utf-8").read(), engine),
        "<!--GLUE-->": inline(open(glue, encoding="utf-8").read(), glue),
    }
    for marker, script in scripts.items():
        if page.count(marker) != 1:
            sys.exit(f"assemble.py: {template} must hold {marker} once")
        page = page.replace(marker, script)
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
