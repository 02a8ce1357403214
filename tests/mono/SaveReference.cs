// The game's five save classes as the .NET runtime declares them, and a small program that writes
// sample saves with the standard binary formatter and prints any save as the save tool's JSON.
//   mono SaveReference.exe make CASE FILE     write the sample save CASE
//   mono SaveReference.exe dump FILE OUT      read FILE (any library name) and write its JSON to OUT
//   mono SaveReference.exe cases              list the sample names
//   mono SaveReference.exe bench FILE N       time N reads and N writes of FILE, in microseconds each
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum TutorialStep { Intro = 0, Game = 1, Spinner = 2, Pinball = 3, CharacterSelectStart = 4, CharacterSelectEnd = 5, Complete = 6 }
[Serializable] public enum Language { None = -1, English = 0, ChineseSimplified = 1, ChineseTraditional = 2, French = 3, Italian = 4, German = 5, Spanish = 6 }

[Serializable] public class Currency {
    public int green, yellow, red, universal;
    public Currency(int g, int y, int r, int u) { green = g; yellow = y; red = r; universal = u; }
}

[Serializable] public class CharacterSaveData {
    public string character_track, character_skin, character_accessory;
    public CharacterSaveData(string t, string s, string a) { character_track = t; character_skin = s; character_accessory = a; }
}

[Serializable] public class SaveData {
    public TutorialStep tutorialStep;
    public Currency player_currency = new Currency(0, 0, 0, 0);
    public int player_highScore;
    public string player_highscore_character = "C_000000";
    public string player_characterSelected = "C_000000";
    public List<string> player_newItems = new List<string>();
    public Dictionary<string, bool> player_unlocks = new Dictionary<string, bool>();
    public Dictionary<string, CharacterSaveData> player_characters = new Dictionary<string, CharacterSaveData>();
    public bool player_consent;
    public int loginCount;
    public bool moreGamesPressed;
    public Dictionary<string, bool> player_bundles = new Dictionary<string, bool>();
    public DateTime player_first_open = new DateTime(2024, 3, 1, 9, 30, 0, DateTimeKind.Local);
    public float sfxSetting = 1;
    public float bgmSetting = 1;
    public int bloomSetting = -1;
    public bool facebookAutoLogin;
    public Language languageSetting = Language.English;
    public DateTime lastCaseGeneration = new DateTime(2024, 3, 1, 9, 30, 0, DateTimeKind.Local);
    public int startEasyCaseIndex;
    public int multiCaseIndex;
    public List<string> greenCaseRewards = new List<string>();
    public List<string> yellowCaseRewards = new List<string>();
    public List<string> redCaseRewards = new List<string>();
    public List<string> multiCaseRewards = new List<string>();
    public int friendsPassed;
    public int currentExp;
    public string currentBundleID = "B_000000";
    public DateTime lastBundlePicked = new DateTime(2024, 3, 1, 9, 30, 0, DateTimeKind.Local);
}

// Files from the game name its own library; this program's classes stand in for them.
class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        string here = typeof(SaveData).Assembly.FullName;
        if (!assemblyName.StartsWith("mscorlib")) return typeof(SaveData).Assembly.GetType(typeName, true);
        int start = typeName.IndexOf("[CharacterSaveData, ");
        if (start >= 0) {
            int end = typeName.IndexOf(']', start);
            typeName = typeName.Substring(0, start) + "[CharacterSaveData, " + here + typeName.Substring(end);
        }
        return Type.GetType(typeName + ", " + assemblyName, true);
    }
}

static class Program {
    static readonly string[] Cases = { "default", "filled", "empty-dictionaries", "capacity", "nulls", "shared", "unicode", "dates", "enums" };

    // Equal strings are one object here, as the game's ids are: the writer then refers to a repeated id.
    static string Id(string text) { return string.Intern(text); }

    static SaveData Make(string name) {
        var s = new SaveData();
        switch (name) {
        case "default":
            break;
        case "filled":
            s.tutorialStep = TutorialStep.Complete;
            s.player_currency = new Currency(120, 35, 7, 999);
            s.player_highScore = 4321;
            s.player_characterSelected = "C_000003";
            s.loginCount = 57;
            s.player_consent = true;
            s.sfxSetting = 0.3f;
            s.bgmSetting = 0.75f;
            s.currentExp = 123456;
            s.friendsPassed = 12;
            s.startEasyCaseIndex = 2;
            s.multiCaseIndex = 1;
            for (int i = 0; i < 300; i++) s.player_unlocks[Id("U_" + i.ToString("D6"))] = i % 3 == 0;
            for (int i = 0; i < 12; i++)
                s.player_characters[Id("C_" + i.ToString("D6"))] = new CharacterSaveData(Id("T_" + (i % 4)), Id("S_" + i), i % 2 == 0 ? Id("A_" + i) : null);
            for (int i = 0; i < 40; i++) s.player_newItems.Add(Id("U_" + (i * 7).ToString("D6")));
            s.player_bundles["B_000000"] = true;
            s.player_bundles["B_000001"] = false;
            foreach (var list in new[] { s.greenCaseRewards, s.yellowCaseRewards, s.redCaseRewards, s.multiCaseRewards })
                for (int i = 0; i < 5; i++) list.Add(Id("U_" + (i * 11).ToString("D6")));
            break;
        case "empty-dictionaries":
            // player_unlocks held an entry once: it keeps its buckets and writes an empty pair array.
            s.player_unlocks["gone"] = true;
            s.player_unlocks.Remove("gone");
            s.player_characters["C_000000"] = new CharacterSaveData("T_0", "S_0", "A_0");
            break;
        case "capacity":
            s.player_newItems = new List<string>(10) { "a", "b", "c" };
            s.greenCaseRewards.AddRange(new[] { "1", "2", "3", "4", "5" });
            s.greenCaseRewards.RemoveAt(4);
            s.greenCaseRewards.RemoveAt(0);
            s.redCaseRewards.Add("x");
            s.redCaseRewards.Clear();
            break;
        case "nulls":
            s.player_highscore_character = null;
            s.currentBundleID = null;
            s.player_bundles = null;
            s.multiCaseRewards = null;
            s.player_newItems.Add(null);
            s.player_newItems.Add("after-null");
            s.player_newItems.Add(null);
            s.player_characters["C_000001"] = new CharacterSaveData(null, null, null);
            s.player_characters["C_000002"] = null;
            break;
        case "shared":
            s.yellowCaseRewards = s.greenCaseRewards;
            s.greenCaseRewards.Add("U_000001");
            var outfit = new CharacterSaveData("T_1", "S_1", "A_1");
            s.player_characters["C_000001"] = outfit;
            s.player_characters["C_000002"] = outfit;
            s.player_unlocks["C_000001"] = true;
            s.player_newItems.Add("C_000001");
            break;
        case "unicode":
            s.player_characterSelected = "Zapkin \u00e9\u00e8\u00fc \u65e5\u672c\u8a9e";
            s.player_newItems.Add("\U0001F50B battery");
            s.player_unlocks["\u00c5ngstr\u00f6m"] = true;
            s.currentBundleID = "";
            break;
        case "dates":
            s.player_first_open = new DateTime(2023, 12, 31, 23, 59, 59, DateTimeKind.Local).AddTicks(1234567);
            s.lastCaseGeneration = new DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            s.lastBundlePicked = new DateTime(1999, 2, 28, 12, 0, 0, DateTimeKind.Unspecified);
            break;
        case "enums":
            s.tutorialStep = TutorialStep.CharacterSelectEnd;
            s.languageSetting = Language.None;
            break;
        default:
            throw new ArgumentException("unknown case " + name);
        }
        return s;
    }

    static void Text(StringBuilder o, string s) {
        if (s == null) { o.Append("null"); return; }
        o.Append('"');
        foreach (char c in s) {
            if (c == '"') o.Append("\\\"");
            else if (c == '\\') o.Append("\\\\");
            else if (c < 0x20) o.Append("\\u").Append(((int)c).ToString("x4"));
            else o.Append(c);
        }
        o.Append('"');
    }

    static void Date(StringBuilder o, DateTime d) {
        o.Append("{\"ticks\":").Append(d.Ticks).Append(",\"kind\":").Append((int)d.Kind).Append('}');
    }

    static void List(StringBuilder o, List<string> l) {
        if (l == null) { o.Append("null"); return; }
        o.Append('[');
        for (int i = 0; i < l.Count; i++) { if (i > 0) o.Append(','); Text(o, l[i]); }
        o.Append(']');
    }

    static void Character(StringBuilder o, CharacterSaveData c) {
        if (c == null) { o.Append("null"); return; }
        o.Append("{\"character_track\":"); Text(o, c.character_track);
        o.Append(",\"character_skin\":"); Text(o, c.character_skin);
        o.Append(",\"character_accessory\":"); Text(o, c.character_accessory);
        o.Append('}');
    }

    static void Dictionary<V>(StringBuilder o, Dictionary<string, V> d, Action<V> value) {
        if (d == null) { o.Append("null"); return; }
        o.Append('{');
        bool first = true;
        foreach (var pair in d) { if (!first) o.Append(','); first = false; Text(o, pair.Key); o.Append(':'); value(pair.Value); }
        o.Append('}');
    }

    static string Json(SaveData s) {
        var o = new StringBuilder();
        var inv = CultureInfo.InvariantCulture;
        o.Append("{\"tutorialStep\":").Append((int)s.tutorialStep);
        o.Append(",\"player_currency\":");
        if (s.player_currency == null) o.Append("null");
        else o.Append("{\"green\":").Append(s.player_currency.green).Append(",\"yellow\":").Append(s.player_currency.yellow)
              .Append(",\"red\":").Append(s.player_currency.red).Append(",\"universal\":").Append(s.player_currency.universal).Append('}');
        o.Append(",\"player_highScore\":").Append(s.player_highScore);
        o.Append(",\"player_highscore_character\":"); Text(o, s.player_highscore_character);
        o.Append(",\"player_characterSelected\":"); Text(o, s.player_characterSelected);
        o.Append(",\"player_newItems\":"); List(o, s.player_newItems);
        o.Append(",\"player_unlocks\":"); Dictionary(o, s.player_unlocks, v => o.Append(v ? "true" : "false"));
        o.Append(",\"player_characters\":"); Dictionary(o, s.player_characters, v => Character(o, v));
        o.Append(",\"player_consent\":").Append(s.player_consent ? "true" : "false");
        o.Append(",\"loginCount\":").Append(s.loginCount);
        o.Append(",\"moreGamesPressed\":").Append(s.moreGamesPressed ? "true" : "false");
        o.Append(",\"player_bundles\":"); Dictionary(o, s.player_bundles, v => o.Append(v ? "true" : "false"));
        o.Append(",\"player_first_open\":"); Date(o, s.player_first_open);
        o.Append(",\"sfxSetting\":").Append(s.sfxSetting.ToString("R", inv));
        o.Append(",\"bgmSetting\":").Append(s.bgmSetting.ToString("R", inv));
        o.Append(",\"bloomSetting\":").Append(s.bloomSetting);
        o.Append(",\"facebookAutoLogin\":").Append(s.facebookAutoLogin ? "true" : "false");
        o.Append(",\"languageSetting\":").Append((int)s.languageSetting);
        o.Append(",\"lastCaseGeneration\":"); Date(o, s.lastCaseGeneration);
        o.Append(",\"startEasyCaseIndex\":").Append(s.startEasyCaseIndex);
        o.Append(",\"multiCaseIndex\":").Append(s.multiCaseIndex);
        o.Append(",\"greenCaseRewards\":"); List(o, s.greenCaseRewards);
        o.Append(",\"yellowCaseRewards\":"); List(o, s.yellowCaseRewards);
        o.Append(",\"redCaseRewards\":"); List(o, s.redCaseRewards);
        o.Append(",\"multiCaseRewards\":"); List(o, s.multiCaseRewards);
        o.Append(",\"friendsPassed\":").Append(s.friendsPassed);
        o.Append(",\"currentExp\":").Append(s.currentExp);
        o.Append(",\"currentBundleID\":"); Text(o, s.currentBundleID);
        o.Append(",\"lastBundlePicked\":"); Date(o, s.lastBundlePicked);
        o.Append('}');
        return o.ToString();
    }

    static int Main(string[] args) {
        try {
            if (args.Length == 1 && args[0] == "cases") {
                Console.WriteLine(string.Join("\n", Cases));
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench") {
                byte[] bytes = File.ReadAllBytes(args[1]);
                int n = int.Parse(args[2], CultureInfo.InvariantCulture);
                var formatter = new BinaryFormatter { Binder = new AnyLibraryBinder() };
                SaveData save = null;
                for (int i = 0; i < 20; i++) save = (SaveData)formatter.Deserialize(new MemoryStream(bytes));
                var clock = System.Diagnostics.Stopwatch.StartNew();
                for (int i = 0; i < n; i++) save = (SaveData)formatter.Deserialize(new MemoryStream(bytes));
                double read = clock.Elapsed.TotalMilliseconds * 1000.0 / n;
                var output = new MemoryStream(bytes.Length * 2);
                for (int i = 0; i < 20; i++) { output.SetLength(0); formatter.Serialize(output, save); }
                clock.Restart();
                for (int i = 0; i < n; i++) { output.SetLength(0); formatter.Serialize(output, save); }
                double write = clock.Elapsed.TotalMilliseconds * 1000.0 / n;
                Console.WriteLine(read.ToString("R", CultureInfo.InvariantCulture) + " " + write.ToString("R", CultureInfo.InvariantCulture));
                return 0;
            }
            if (args.Length == 3 && args[0] == "make") {
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, Make(args[1]));
                return 0;
            }
            if (args.Length == 3 && args[0] == "dump") {
                var formatter = new BinaryFormatter { Binder = new AnyLibraryBinder() };
                object root;
                using (var f = File.OpenRead(args[1])) root = formatter.Deserialize(f);
                var save = root as SaveData;
                if (save == null) { Console.Error.WriteLine("root is " + root.GetType()); return 1; }
                File.WriteAllText(args[2], Json(save), new UTF8Encoding(false));
                return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
        Console.Error.WriteLine("usage: make CASE FILE | dump FILE OUT | cases");
        return 2;
    }
}
