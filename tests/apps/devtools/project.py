"""A throwaway project for the tools' tests: its Lua files written from a dict, the demo's
vector types beside them, and a way to run `velhost run` on it."""
import os
import shutil
import subprocess
import sys
import tempfile

VELHOST = None
TYPES = None


def take_arguments():
    """velhost and the demo's Lua/Types folder come first on the command line."""
    global VELHOST, TYPES
    VELHOST, TYPES = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]


class Project:
    def __init__(self, files, settings='{"IsDebug": true}'):
        self.root = tempfile.mkdtemp(prefix="velhost-tools-")
        self.lua = os.path.join(self.root, "Lua")
        shutil.copytree(TYPES, os.path.join(self.lua, "Types"))
        with open(os.path.join(self.root, "velhost.json"), "w") as f:
            f.write(settings)
        for name, text in files.items():
            self.write(name, text)

    def write(self, name, text):
        path = self.path(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def path(self, name):
        """The file's path as an editor has it: PROJECT/Lua/NAME."""
        return os.path.join(self.lua, name)

    def start(self, *args):
        """Starts `velhost run PROJECT ARGS` with its output collected in a file."""
        self.log_path = os.path.join(self.root, "run.log")
        log = open(self.log_path, "wb")
        process = subprocess.Popen([VELHOST, "run", self.root, "--data-dir",
                                    os.path.join(self.root, "data"), *args],
                                   stdout=log, stderr=subprocess.STDOUT)
        log.close()
        return process

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
