# A pyftpdlib server for the uploader's tests: python3 ftp_server.py PORT ROOT USER PASSWORD
# [BYTES_PER_SECOND]. Listens on 127.0.0.1 only; prints "ready" once it accepts connections.
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

port, root, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
if len(sys.argv) > 5:
    dtp = ThrottledDTPHandler
    dtp.read_limit = int(sys.argv[5])
    handler.dtp_handler = dtp
server = FTPServer(("127.0.0.1", port), handler)
print("ready", flush=True)
server.serve_forever()
