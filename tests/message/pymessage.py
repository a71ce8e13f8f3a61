# Reads one JSON array [path] per line and prints, for the message in that
# file, one JSON array: four strings per entity of Message.walk() (Python's
# email package with policy.default): get_content_type(), get_filename()
# ("\0none" when None), the decoded payload in base64 (empty for a
# multipart), and get_content() for text parts ("\0none" for other parts,
# "\0error NAME" when it raises).
import base64
import email
import json
import sys
from email import policy

for line in sys.stdin:
    (path,) = json.loads(line)
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=policy.default)
    out = []
    for part in message.walk():
        name = part.get_filename()
        payload = ""
        text = "\0none"
        if not part.is_multipart():
            payload = base64.b64encode(part.get_payload(decode=True) or b"").decode()
            if part.get_content_maintype() == "text":
                try:
                    text = part.get_content()
                except Exception as e:
                    text = "\0error " + type(e).__name__
        out += [part.get_content_type(), "\0none" if name is None else str(name), payload, text]
    print(json.dumps(out))
