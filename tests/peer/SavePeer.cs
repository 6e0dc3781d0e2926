// SavePeer: an independent reader and writer of the game's save file, built on the runtime's own
// binary formatter. The tests run it to check that our MS-NRBF codec and the formatter agree.
//
//   SavePeer.exe read FILE          prints the database: "version null|text", "cells N", one
//                                   "cell <i> <hash> <flag> <base64 of the UTF-8 json>" per cell,
//                                   "list <count> <capacity> <version> <same-objects>"
//   SavePeer.exe write FILE LAYOUT    writes a database described by LAYOUT: a first line
//                                   "capacity C", then one "<hash> <flag> <base64 json>" per cell
// Fields are separated by tabs. Exit code 0 on success, 1 with a message on stderr otherwise.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Tessaly.Save
{
    [Serializable]
    public class SaveCell
    {
        public int hash;
        public string json;
        public bool IsReassembled;
    }

    [Serializable]
    public class SaveDatabase
    {
        public string versionId;
        public SaveCell[] saveCells;
        public List<SaveCell> saveCellsList;
    }
}

namespace Nightfield.Tests
{
    using Tessaly.Save;

    // The game records its own library name; map it (also inside generic arguments) onto this assembly.
    sealed class GameLibraryBinder : SerializationBinder
    {
        const string GameLibrary = "Nightfield.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

        public override Type BindToType(string assemblyName, string typeName)
        {
            string own = typeof(SaveCell).Assembly.FullName;
            string name = typeName.Replace(GameLibrary, own);
            if (assemblyName == GameLibrary)
                return typeof(SaveCell).Assembly.GetType(name, true);
            return Type.GetType(name + ", " + assemblyName, true);
        }
    }

    static class SavePeer
    {
        static int Main(string[] args)
        {
            try
            {
                if (args.Length == 2 && args[0] == "read") return Read(args[1]);
                if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
                Console.Error.WriteLine("usage: SavePeer.exe read FILE | write FILE LAYOUT");
                return 2;
            }
            catch (Exception e)
            {
                Console.Error.WriteLine("SavePeer: " + e.GetType().Name + ": " + e.Message);
                return 1;
            }
        }

        static int Read(string path)
        {
            SaveDatabase db;
            using (var file = File.OpenRead(path))
            {
                var formatter = new BinaryFormatter();
                formatter.Binder = new GameLibraryBinder();
                db = (SaveDatabase)formatter.Deserialize(file);
            }
            var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
            output.NewLine = "\n";
            output.WriteLine("version\t" + (db.versionId == null ? "null" : "text"));
            SaveCell[] cells = db.saveCells ?? new SaveCell[0];
            output.WriteLine("cells\t" + cells.Length);
            for (int i = 0; i < cells.Length; ++i)
            {
                SaveCell c = cells[i];
                output.WriteLine("cell\t" + i + "\t" + c.hash + "\t" + (c.IsReassembled ? 1 : 0) + "\t" +
                                 Convert.ToBase64String(Encoding.UTF8.GetBytes(c.json ?? "")));
            }
            if (db.saveCellsList != null)
            {
                bool same = db.saveCellsList.Count == cells.Length;
                for (int i = 0; same && i < cells.Length; ++i)
                    same = ReferenceEquals(db.saveCellsList[i], cells[i]);
                output.WriteLine("list\t" + db.saveCellsList.Count + "\t" + db.saveCellsList.Capacity + "\t" +
                                 ListVersion(db.saveCellsList) + "\t" + (same ? "same" : "different"));
            }
            output.Flush();
            return 0;
        }

        static int ListVersion(List<SaveCell> list)
        {
            FieldInfo f = typeof(List<SaveCell>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
            return f == null ? -1 : (int)f.GetValue(list);
        }

        static int Write(string path, string specPath)
        {
            string[] lines = File.ReadAllLines(specPath, Encoding.UTF8);
            int capacity = 0;
            var cells = new List<SaveCell>();
            foreach (string line in lines)
            {
                if (line.Length == 0) continue;
                string[] f = line.Split('\t');
                if (f[0] == "capacity") { capacity = int.Parse(f[1]); continue; }
                var cell = new SaveCell();
                cell.hash = int.Parse(f[0]);
                cell.IsReassembled = f[1] == "1";
                cell.json = Encoding.UTF8.GetString(Convert.FromBase64String(f.Length > 2 ? f[2] : ""));
                cells.Add(cell);
            }
            var db = new SaveDatabase();
            db.saveCellsList = new List<SaveCell>(Math.Max(capacity, cells.Count));
            foreach (SaveCell c in cells) db.saveCellsList.Add(c);
            db.saveCells = db.saveCellsList.ToArray();
            using (var file = File.Create(path))
                new BinaryFormatter().Serialize(file, db);
            return 0;
        }
    }
}
