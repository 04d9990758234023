# Answers one HTTP request with 200 and prints its port first, then the request head, on
# stdout: for checking what the uploader sends.
import socket,sys
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR,1); s.bind(("127.0.0.1",0)); s.listen(1)
print(s.getsockname()[1], flush=True)
c,_=s.accept(); data=b""
while b"\r\n\r\n" not in data: data+=c.recv(4096)
sys.stdout.write(data.decode()); sys.stdout.flush()
c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"); c.close()
