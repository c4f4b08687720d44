#!/usr/bin/env python3
"""Validates JSON documents against a JSON schema (draft 7).

usage: validate_json.py SCHEMA FILE [--lines]
With --lines every non-empty line of FILE is one document (qorbb run --json).
Exit status 0 when all are valid, 1 when one is not, 2 when the check cannot run.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed (scripts/setup-deps installs it)", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--lines"):
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    with open(sys.argv[2], encoding="utf-8") as f:
        text = f.read()
    documents = [line for line in text.splitlines() if line.strip()] if len(sys.argv) == 4 else [text]
    if not documents:
        print("no document to check", file=sys.stderr)
        return 1
    bad = 0
    for number, document in enumerate(documents, 1):
        try:
            instance = json.loads(document)
        except json.JSONDecodeError as e:
            print(f"document {number}: not JSON: {e}", file=sys.stderr)
            bad += 1
            continue
        for error in validator.iter_errors(instance):
            path = "/".join(str(p) for p in error.absolute_path)
            print(f"document {number}: /{path}: {error.message}", file=sys.stderr)
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
