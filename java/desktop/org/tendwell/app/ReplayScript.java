package org.tendwell.app;

import java.util.ArrayList;
import java.util.List;

/**
 * A replay script as the headless replay reads it: one command a line,
 * blank lines and everything from a word starting with '#' ignored. Points
 * are design units (origin bottom-left).
 */
final class ReplayScript {
    enum Kind { WAIT, TAP, DOWN, MOVE, UP, DRAG, BACK_KEY, BACKGROUND, FOREGROUND, SHOT, EXPECT_SCENE }

    static final class Command {
        final int line;
        final Kind kind;
        final float[] numbers;

        Command(int line, Kind kind, float[] numbers) {
            this.line = line;
            this.kind = kind;
            this.numbers = numbers;
        }
    }

    /** A line that is not a command. */
    static final class MalformedScript extends Exception {
        private static final long serialVersionUID = 1L;

        MalformedScript(int line, String problem) { super("line " + line + ": " + problem); }
    }

    private static final float LONGEST_WAIT = 86400;

    private ReplayScript() {}

    static List<Command> parse(String text) throws MalformedScript {
        List<Command> commands = new ArrayList<>();
        String[] lines = text.split("\n", -1);
        for (int index = 0; index < lines.length; ++index) {
            List<String> words = wordsOf(lines[index]);
            if (!words.isEmpty()) {
                commands.add(parseLine(index + 1, words));
            }
        }
        return commands;
    }

    private static List<String> wordsOf(String line) {
        List<String> words = new ArrayList<>();
        for (String word : line.trim().split("\\s+")) {
            if (word.isEmpty()) {
                continue;
            }
            if (word.startsWith("#")) {
                break;
            }
            words.add(word);
        }
        return words;
    }

    private static Command parseLine(int line, List<String> words) throws MalformedScript {
        String verb = words.get(0);
        switch (verb) {
            case "key":
                if (words.size() != 2 || !words.get(1).equals("back")) {
                    throw new MalformedScript(line, "expected \"key back\"");
                }
                return new Command(line, Kind.BACK_KEY, new float[0]);
            case "shot":
                if (words.size() != 2) {
                    throw new MalformedScript(line, "expected \"shot NAME\"");
                }
                return new Command(line, Kind.SHOT, new float[0]);
            case "expect":
                if (words.size() != 3 || !words.get(1).equals("scene")) {
                    throw new MalformedScript(line, "expected \"expect scene NAME\"");
                }
                return new Command(line, Kind.EXPECT_SCENE, new float[0]);
            case "wait": return numeric(line, words, Kind.WAIT, 1);
            case "tap": return numeric(line, words, Kind.TAP, 2);
            case "down": return numeric(line, words, Kind.DOWN, 2);
            case "move": return numeric(line, words, Kind.MOVE, 2);
            case "up": return numeric(line, words, Kind.UP, 2);
            case "drag": return numeric(line, words, Kind.DRAG, 6);
            case "background": return numeric(line, words, Kind.BACKGROUND, 0);
            case "foreground": return numeric(line, words, Kind.FOREGROUND, 0);
            default: throw new MalformedScript(line, "unknown command \"" + verb + "\"");
        }
    }

    private static Command numeric(int line, List<String> words, Kind kind, int count)
            throws MalformedScript {
        if (words.size() != count + 1) {
            throw new MalformedScript(line, "expected " + count + " numbers after " + words.get(0));
        }
        float[] numbers = new float[count];
        for (int i = 0; i < count; ++i) {
            numbers[i] = number(line, words.get(i + 1));
        }
        if (kind == Kind.DRAG) {
            float steps = numbers[4];
            if (steps < 1 || steps != Math.floor(steps) || steps > 100000) {
                throw new MalformedScript(line, "STEPS must be a whole number from 1");
            }
        }
        float seconds = kind == Kind.WAIT ? numbers[0] : kind == Kind.DRAG ? numbers[5] : 0;
        if (seconds < 0 || seconds > LONGEST_WAIT) {
            throw new MalformedScript(line, "SECONDS must be from 0 to 86400");
        }
        return new Command(line, kind, numbers);
    }

    // Read as a double and narrowed, exactly as the headless replay reads it.
    private static float number(int line, String word) throws MalformedScript {
        try {
            double value = Double.parseDouble(word);
            if (Double.isInfinite(value) || Double.isNaN(value)) {
                throw new NumberFormatException();
            }
            return (float) value;
        } catch (NumberFormatException notANumber) {
            throw new MalformedScript(line, "\"" + word + "\" is not a number");
        }
    }
}
