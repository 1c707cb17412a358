"""Writing mono 16-bit WAV with the standard library, Ogg Vorbis through oggenc, and reading both
back for the checks."""
import os
import subprocess
import tempfile
import wave

import numpy as np

from synth import to_int16

OGG_QUALITY = "4"
OGG_SERIAL = "20260101"


def write_wav(path, x, sr):
    data = to_int16(x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.astype("<i2").tobytes())


def write_ogg(path, x, sr):
    """Encodes through a temporary WAV; a fixed serial number and no comments keep it byte-stable."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x, sr)
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", OGG_SERIAL, "-o", path, src], check=True)


def read_wav(path):
    with wave.open(path, "rb") as w:
        meta = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
    return data / 32768.0, meta


def read_ogg(path):
    """Decodes with oggdec, so the checks see what the game will play."""
    with tempfile.TemporaryDirectory() as tmp:
        dst = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", dst, path], check=True)
        return read_wav(dst)
