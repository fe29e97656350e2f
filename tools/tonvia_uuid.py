"""content_uuid(kind, name): the fixed version-5 UUID of a content item, e.g. a chord type."""

import uuid

# Changing this constant would change every generated identity that stored data refers to.
PROJECT_NAMESPACE = uuid.uuid5(uuid.NAMESPACE_URL, "https://tonvia.music/content")


def content_uuid(kind: str, name: str) -> str:
    return str(uuid.uuid5(PROJECT_NAMESPACE, f"{kind}/{name}"))
